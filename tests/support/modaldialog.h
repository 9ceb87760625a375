#pragma once

#include <functional>

class QDialog;

// How a dialog that the answer leaves open is closed.
enum class DialogEnd { cancel, accept };

// Runs `answer` on the modal dialog that the next pass of the event loop
// shows, while the code under test waits in it; a dialog still open after
// the answer is closed as `end` says, so that no test waits on it. With no
// answer the dialog is only closed. No modal dialog at that moment fails the
// test.
void answerNextModalDialog(std::function<void(QDialog*)> answer, DialogEnd end = DialogEnd::cancel);
