/*
 * Gives tests typed access to the widgets of a CQuorvaldView, pairing a fixed object name with the
 * widget class that findControl is asked for. Name and class must both agree with the form, so
 * renaming a control or changing its class there means editing its function here. No pointer is
 * kept between calls, and a const view still yields a widget that tests can click or edit.
 */
#pragma once

#include "gui/editor/quorvaldview.h"
#include "support/findcontrol.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

// The form's controls, found by the names they have in the form.
inline QListWidget* scenarioList(const CQuorvaldView& view)
{
    return findControl<QListWidget>(view, QStringLiteral("IDC_SCENARIO_LIST"));
}
inline QLineEdit* nameField(const CQuorvaldView& view)
{
    return findControl<QLineEdit>(view, QStringLiteral("IDC_NAME"));
}
inline QCheckBox* activeBox(const CQuorvaldView& view)
{
    return findControl<QCheckBox>(view, QStringLiteral("IDC_ACTIVE"));
}
inline QPlainTextEdit* descriptionField(const CQuorvaldView& view)
{
    return findControl<QPlainTextEdit>(view, QStringLiteral("IDC_DESCRIPTION"));
}
inline QPushButton* applyButton(const CQuorvaldView& view)
{
    return findControl<QPushButton>(view, QStringLiteral("IDC_APPLY"));
}
inline QLineEdit* findField(const CQuorvaldView& view)
{
    return findControl<QLineEdit>(view, QStringLiteral("IDC_FIND_TEXT"));
}
inline QPushButton* findFirstButton(const CQuorvaldView& view)
{
    return findControl<QPushButton>(view, QStringLiteral("IDC_FIND_FIRST"));
}
inline QPushButton* findNextButton(const CQuorvaldView& view)
{
    return findControl<QPushButton>(view, QStringLiteral("IDC_FIND_NEXT"));
}
