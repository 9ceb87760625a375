<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Application icon</source>
        <translation>Programmsymbol</translation>
    </message>
    <message>
        <source>About Halvex (DOS) QUORVALD Editor</source>
        <translation>Über den Halvex (DOS) QUORVALD-Editor</translation>
    </message>
    <message>
        <source>Halvex (DOS) Quorvald.bin Editor %1</source>
        <translation>Halvex (DOS) Quorvald.bin-Editor %1</translation>
    </message>
</context>
<context>
    <name>CCompareDlg</name>
    <message>
        <source>Quorvald Files (*.bin)</source>
        <translation>Quorvald-Dateien (*.bin)</translation>
    </message>
    <message>
        <source>Select file to compare</source>
        <translation>Dateien zum Vergleichen auswählen</translation>
    </message>
    <message>
        <source>Reference file</source>
        <translation>Referenzdatei</translation>
    </message>
    <message>
        <source>Target file</source>
        <translation>Zieldatei</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Vergleichen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cannot read the reference file you specified.</source>
        <translation>Die angegebene Referenzdatei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The reference document you specified is not currently open.</source>
        <translation>Das angegebene Referenzdokument ist zurzeit nicht geöffnet.</translation>
    </message>
    <message>
        <source>Cannot read the target file you specified.</source>
        <translation>Die angegebene Zieldatei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The target document you specified is not currently open.</source>
        <translation>Das angegebene Zieldokument ist zurzeit nicht geöffnet.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>You must specify a file to compare to</source>
        <translation>Sie müssen eine Datei zum Vergleichen angeben</translation>
    </message>
    <message>
        <source>Cannot compare a file to itself.</source>
        <translation>Eine Datei kann nicht mit sich selbst verglichen werden.</translation>
    </message>
</context>
<context>
    <name>CCompareResultsDlg</name>
    <message>
        <source>Comparison Results</source>
        <translation>Vergleichsergebnisse</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Ergebnisse</translation>
    </message>
    <message>
        <source>Display options</source>
        <translation>Anzeigeoptionen</translation>
    </message>
    <message>
        <source>Comparison of %1 to %2</source>
        <translation>Vergleich von %1 mit %2</translation>
    </message>
    <message>
        <source>Copy to Target</source>
        <translation>In Ziel kopieren</translation>
    </message>
    <message>
        <source>Copy to Reference</source>
        <translation>In Referenz kopieren</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>Halvex (DOS) Quorvald Editor</source>
        <translation>Halvex (DOS) Quorvald-Editor</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>Dokumente</translation>
    </message>
    <message>
        <source>Saved %1.</source>
        <translation>%1 gespeichert.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>%1 (on disk)</source>
        <translation>%1 (auf dem Datenträger)</translation>
    </message>
    <message>
        <source>Could not start print job.</source>
        <translation>Der Druckauftrag konnte nicht gestartet werden.</translation>
    </message>
</context>
<context>
    <name>CQuorvaldView</name>
    <message>
        <source>The character &quot;%1&quot; (U+%2) cannot be stored in a scenario file. Remove it from the scenario %3.</source>
        <translation>Das Zeichen „%1“ (U+%2) kann nicht in einer Szenariodatei gespeichert werden. Entfernen Sie es aus dem Feld „%3“ des Szenarios.</translation>
    </message>
    <message>
        <source>Scenarios</source>
        <translation>Szenarien</translation>
    </message>
    <message>
        <source>Current Scenario</source>
        <translation>Aktuelles Szenario</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Apply Changes</source>
        <translation>Änderungen übernehmen</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Find &amp;First</source>
        <translation>&amp;Ersten suchen</translation>
    </message>
    <message>
        <source>Find First</source>
        <translation>Ersten suchen</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation>Weitersuchen</translation>
    </message>
    <message>
        <source>Error adding scenario to the list box</source>
        <translation>Fehler beim Hinzufügen des Szenarios zum Listenfeld</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>String not found in this list</source>
        <translation>Die Zeichenfolge wurde in dieser Liste nicht gefunden</translation>
    </message>
</context>
<context>
    <name>CSelectDocDlg</name>
    <message>
        <source>Select document</source>
        <translation>Dokument auswählen</translation>
    </message>
    <message>
        <source>Open documents</source>
        <translation>Geöffnete Dokumente</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>ChildFrame</name>
    <message>
        <source>Restore the window to normal size</source>
        <translation>Stellt die normale Größe des Fensters wieder her</translation>
    </message>
    <message>
        <source>Change the window position</source>
        <translation>Ändert die Position des Fensters</translation>
    </message>
    <message>
        <source>Change the window size</source>
        <translation>Ändert die Größe des Fensters</translation>
    </message>
    <message>
        <source>Reduce the window to an icon</source>
        <translation>Verkleinert das Fenster zu einem Symbol</translation>
    </message>
    <message>
        <source>Enlarge the window to full size</source>
        <translation>Vergrößert das Fenster auf volle Größe</translation>
    </message>
    <message>
        <source>Close the active window and prompts to save the documents</source>
        <translation>Schließt das aktive Fenster und fragt, ob die Dokumente gespeichert werden sollen</translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Activate this window</source>
        <translation>Aktiviert dieses Fenster</translation>
    </message>
    <message>
        <source>Open this document</source>
        <translation>Öffnet dieses Dokument</translation>
    </message>
    <message>
        <source>Recent File</source>
        <translation>Zuletzt geöffnete Datei</translation>
    </message>
    <message>
        <source>CAP</source>
        <translation>UF</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>SCRL</source>
        <translation>RF</translation>
    </message>
    <message>
        <source>&amp;About Halvex (DOS) QUORVALD.BIN Editor...</source>
        <translation>&amp;Info über den Halvex (DOS) QUORVALD.BIN-Editor...</translation>
    </message>
    <message>
        <source>&amp;About Halquorv...</source>
        <translation>&amp;Info über Halquorv...</translation>
    </message>
    <message>
        <source>Character Set</source>
        <translation>Zeichensatz</translation>
    </message>
    <message>
        <source>Choose how names and descriptions are shown and typed</source>
        <translation>Legt fest, wie Namen und Beschreibungen angezeigt und eingegeben werden</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>Create a new document</source>
        <translation>Erstellt ein neues Dokument</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Open an existing document</source>
        <translation>Öffnet ein vorhandenes Dokument</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>Close the active document</source>
        <translation>Schließt das aktive Dokument</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save the active document</source>
        <translation>Speichert das aktive Dokument</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Save the active document with a new name</source>
        <translation>Speichert das aktive Dokument unter einem neuen Namen</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <source>Export the current file as a comma delimited file</source>
        <translation>Exportiert die aktuelle Datei als kommagetrennte Datei</translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation>&amp;Importieren...</translation>
    </message>
    <message>
        <source>Import map names from a comma delimited file</source>
        <translation>Importiert Kartennamen aus einer kommagetrennten Datei</translation>
    </message>
    <message>
        <source>Co&amp;mpare...</source>
        <translation>&amp;Vergleichen...</translation>
    </message>
    <message>
        <source>Compare two documents, and report the results</source>
        <translation>Vergleicht zwei Dokumente und zeigt die Ergebnisse an</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>Print the active document</source>
        <translation>Druckt das aktive Dokument</translation>
    </message>
    <message>
        <source>Print Pre&amp;view</source>
        <translation>Seiten&amp;ansicht</translation>
    </message>
    <message>
        <source>Display full pages</source>
        <translation>Zeigt ganze Seiten an</translation>
    </message>
    <message>
        <source>P&amp;rint Setup...</source>
        <translation>Druckein&amp;richtung...</translation>
    </message>
    <message>
        <source>Change the printer and printing options</source>
        <translation>Ändert den Drucker und die Druckoptionen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents</source>
        <translation>Beendet die Anwendung und fragt, ob Dokumente gespeichert werden sollen</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Undo the last action</source>
        <translation>Macht die letzte Aktion rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>Redo the previously undone action</source>
        <translation>Stellt die zuletzt rückgängig gemachte Aktion wieder her</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>Cut the selection and put it on the Clipboard</source>
        <translation>Schneidet die Auswahl aus und legt sie in die Zwischenablage</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy the selection and put it on the Clipboard</source>
        <translation>Kopiert die Auswahl in die Zwischenablage</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>E&amp;infügen</translation>
    </message>
    <message>
        <source>Insert Clipboard contents</source>
        <translation>Fügt den Inhalt der Zwischenablage ein</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>&amp;Symbolleiste</translation>
    </message>
    <message>
        <source>Show or hide the toolbar</source>
        <translation>Blendet die Symbolleiste ein oder aus</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>Status&amp;leiste</translation>
    </message>
    <message>
        <source>Show or hide the status bar</source>
        <translation>Blendet die Statusleiste ein oder aus</translation>
    </message>
    <message>
        <source>&amp;Ignore case in searches</source>
        <translation>&amp;Groß-/Kleinschreibung beim Suchen ignorieren</translation>
    </message>
    <message>
        <source>Ignore the case of strings when searching for a map name</source>
        <translation>Ignoriert bei der Suche nach einem Kartennamen die Groß-/Kleinschreibung</translation>
    </message>
    <message>
        <source>Windows (1252)</source>
        <translation>Windows (1252)</translation>
    </message>
    <message>
        <source>Show and type names and descriptions in the Windows code page 1252</source>
        <translation>Verwendet die Windows-Codepage 1252 zum Anzeigen und Eingeben von Namen und Beschreibungen</translation>
    </message>
    <message>
        <source>DOS (437)</source>
        <translation>DOS (437)</translation>
    </message>
    <message>
        <source>Show and type names and descriptions in the DOS code page 437, as the game shows them</source>
        <translation>Verwendet die DOS-Codepage 437 zum Anzeigen und Eingeben von Namen und Beschreibungen, wie das Spiel sie zeigt</translation>
    </message>
    <message>
        <source>&amp;New Window</source>
        <translation>&amp;Neues Fenster</translation>
    </message>
    <message>
        <source>Open another window for the active document</source>
        <translation>Öffnet ein weiteres Fenster für das aktive Dokument</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>Ü&amp;berlappend</translation>
    </message>
    <message>
        <source>Arrange windows so they overlap</source>
        <translation>Ordnet die Fenster überlappend an</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>Neben&amp;einander</translation>
    </message>
    <message>
        <source>Arrange windows as non-overlapping tiles</source>
        <translation>Ordnet die Fenster nebeneinander an, ohne dass sie sich überlappen</translation>
    </message>
    <message>
        <source>&amp;Arrange Icons</source>
        <translation>&amp;Symbole anordnen</translation>
    </message>
    <message>
        <source>Arrange icons at the bottom of the window</source>
        <translation>Ordnet die Symbole am unteren Rand des Fensters an</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright</source>
        <translation>Zeigt Programminformationen, Versionsnummer und Copyright an</translation>
    </message>
</context>
<context>
    <name>CompareKinds</name>
    <message>
        <source>Show matching</source>
        <translation>Übereinstimmende anzeigen</translation>
    </message>
    <message>
        <source>Show deleted</source>
        <translation>Gelöschte anzeigen</translation>
    </message>
    <message>
        <source>Show added</source>
        <translation>Hinzugefügte anzeigen</translation>
    </message>
    <message>
        <source>Show modified</source>
        <translation>Geänderte anzeigen</translation>
    </message>
    <message>
        <source>Show moved</source>
        <translation>Verschobene anzeigen</translation>
    </message>
</context>
<context>
    <name>CompareScenarios</name>
    <message>
        <source>Matches</source>
        <translation>Stimmt überein</translation>
    </message>
    <message>
        <source>Moved to </source>
        <translation>Verschoben nach </translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>Modified: </source>
        <translation>Geändert: </translation>
    </message>
    <message>
        <source>Name changed</source>
        <translation>Name geändert</translation>
    </message>
    <message>
        <source>Description changed</source>
        <translation>Beschreibung geändert</translation>
    </message>
    <message>
        <source>Active state changed</source>
        <translation>Aktiv-Status geändert</translation>
    </message>
    <message>
        <source>target </source>
        <translation>Ziel </translation>
    </message>
    <message>
        <source>Added</source>
        <translation>Hinzugefügt</translation>
    </message>
</context>
<context>
    <name>DocumentManager</name>
    <message>
        <source>Quorvald Files (*.bin)</source>
        <translation>Quorvald-Dateien (*.bin)</translation>
    </message>
    <message>
        <source>Failed to create empty document.</source>
        <translation>Das leere Dokument konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>File Open</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>File Save As</source>
        <translation>Datei speichern unter</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since you opened it.
Overwrite it with your version?</source>
        <translation>%1 wurde auf dem Datenträger geändert, seit Sie die Datei geöffnet haben.
Möchten Sie sie mit Ihrer Version überschreiben?</translation>
    </message>
    <message>
        <source>Save Changes to %1?</source>
        <translation>Änderungen in %1 speichern?</translation>
    </message>
    <message>
        <source>Reloaded %1: it was changed on disk.</source>
        <translation>%1 neu geladen: Die Datei wurde auf dem Datenträger geändert.</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Behalten</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Vergleichen</translation>
    </message>
    <message>
        <source>%1 was deleted or moved on disk.</source>
        <translation>%1 wurde auf dem Datenträger gelöscht oder verschoben.</translation>
    </message>
    <message>
        <source>%1 was changed on disk, but the new file cannot be read.</source>
        <translation>%1 wurde auf dem Datenträger geändert, aber die neue Datei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Zusammenführen</translation>
    </message>
    <message>
        <source>%1 has been changed on disk by another program.
Merge its changes into your version, reload it and lose your changes, or keep your version?</source>
        <translation>%1 wurde von einem anderen Programm auf dem Datenträger geändert.
Möchten Sie die Änderungen in Ihre Version übernehmen, die Datei neu laden und Ihre Änderungen verwerfen oder Ihre Version behalten?</translation>
    </message>
    <message>
        <source>Merged the changes on disk into %1.</source>
        <translation>Die Änderungen auf dem Datenträger wurden in %1 übernommen.</translation>
    </message>
    <message>
        <source>Merged the changes on disk into %1: %2 conflicts resolved.</source>
        <translation>Die Änderungen auf dem Datenträger wurden in %1 übernommen: %2 Konflikte gelöst.</translation>
    </message>
    <message>
        <source>Saving %1...</source>
        <translation>%1 wird gespeichert...</translation>
    </message>
</context>
<context>
    <name>FieldCheck</name>
    <message>
        <source>You have specified more than 14 characters for the scenario name.</source>
        <translation>Sie haben für den Szenarionamen mehr als 14 Zeichen angegeben.</translation>
    </message>
    <message>
        <source>You have specified more than 160 characters for the scenario description.</source>
        <translation>Sie haben für die Szenariobeschreibung mehr als 160 Zeichen angegeben.</translation>
    </message>
    <message>
        <source>This item is not used by Halvex (DOS).<byte value="xd"/>
Are you sure you want to change it?</source>
        <translation>Dieser Eintrag wird von Halvex (DOS) nicht verwendet.
Möchten Sie ihn wirklich ändern?</translation>
    </message>
</context>
<context>
    <name>FileWriteDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancelling...</source>
        <translation>Wird abgebrochen...</translation>
    </message>
</context>
<context>
    <name>LoadSaveReport</name>
    <message>
        <source>%1
Cannot find this file.
Please verify that the correct path and file name are given.</source>
        <translation>%1
Diese Datei wurde nicht gefunden.
Überprüfen Sie, ob Pfad und Dateiname richtig angegeben sind.</translation>
    </message>
    <message>
        <source>An unexpected error occurred while reading %1.</source>
        <translation>Beim Lesen von %1 ist ein unerwarteter Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>An unexpected error occurred while writing %1.</source>
        <translation>Beim Schreiben von %1 ist ein unerwarteter Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Invalid filename.</source>
        <translation>Ungültiger Dateiname.</translation>
    </message>
    <message>
        <source>Failed to open document.</source>
        <translation>Das Dokument konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Failed to save document.</source>
        <translation>Das Dokument konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Destination disk drive is full.</source>
        <translation>Das Ziellaufwerk ist voll.</translation>
    </message>
    <message>
        <source>Unable to read from %1, it is opened by someone else.</source>
        <translation>%1 kann nicht gelesen werden, da die Datei von jemand anderem geöffnet ist.</translation>
    </message>
    <message>
        <source>Unable to write to %1, it is read-only or opened by someone else.</source>
        <translation>In %1 kann nicht geschrieben werden, da die Datei schreibgeschützt oder von jemand anderem geöffnet ist.</translation>
    </message>
    <message>
        <source>Unable to write to %1, the folder that holds it is read-only.</source>
        <translation>In %1 kann nicht geschrieben werden, da der Ordner, der die Datei enthält, schreibgeschützt ist.</translation>
    </message>
    <message>
        <source>Unable to write to %1, no program is reading it.</source>
        <translation>In %1 kann nicht geschrieben werden, da kein Programm daraus liest.</translation>
    </message>
    <message>
        <source>Unable to write to %1, it has taken no data for 3 seconds.</source>
        <translation>In %1 kann nicht geschrieben werden, da seit 3 Sekunden keine Daten angenommen wurden.</translation>
    </message>
    <message>
        <source>Reading %1 was cancelled.</source>
        <translation>Das Lesen von %1 wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Writing to %1 was cancelled.</source>
        <translation>Das Schreiben in %1 wurde abgebrochen.</translation>
    </message>
</context>
<context>
    <name>MergeDialog</name>
    <message>
        <source>Merge %1</source>
        <translation>%1 zusammenführen</translation>
    </message>
    <message>
        <source>Your version and the file on disk both changed these fields. Choose which value to keep for each.</source>
        <translation>Ihre Version und die Datei auf dem Datenträger haben beide diese Felder geändert. Wählen Sie für jedes Feld, welcher Wert erhalten bleibt.</translation>
    </message>
    <message>
        <source>Slot %1: %2</source>
        <translation>Szenarioplatz %1: %2</translation>
    </message>
    <message>
        <source>Yours</source>
        <translation>Ihre Version</translation>
    </message>
    <message>
        <source>On disk</source>
        <translation>Auf dem Datenträger</translation>
    </message>
    <message>
        <source>Use Yours for All</source>
        <translation>Überall Ihre Version verwenden</translation>
    </message>
    <message>
        <source>Use On Disk for All</source>
        <translation>Überall die Version auf dem Datenträger verwenden</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Toolbar</source>
        <translation>Symbolleiste</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 ist bereits vorhanden.
Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Dokument</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>CSV in the file&apos;s code page (*.csv)</source>
        <translation>CSV in der Codepage der Datei (*.csv)</translation>
    </message>
    <message>
        <source>CSV in UTF-8 for spreadsheets (*.csv)</source>
        <translation>CSV in UTF-8 für Tabellenkalkulationen (*.csv)</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Exported the %1 slots of %2 to %3.</source>
        <translation>Die %1 Szenarioplätze von %2 wurden nach %3 exportiert.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Comma delimited files (*.csv)</source>
        <translation>Kommagetrennte Dateien (*.csv)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Imported %1 lines from %2.</source>
        <translation>%1 Zeilen aus %2 importiert.</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>Apply Changes</source>
        <translation>Änderungen übernehmen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Inaktiv</translation>
    </message>
    <message>
        <source>Active (flag %1)</source>
        <translation>Aktiv (Kennzeichen %1)</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Zusammenführung</translation>
    </message>
    <message>
        <source>Recover</source>
        <translation>Wiederherstellung</translation>
    </message>
    <message>
        <source>Exporting to %1...</source>
        <translation>Export nach %1 läuft...</translation>
    </message>
</context>
<context>
    <name>RecoveryKeeper</name>
    <message>
        <source>The recovery journal %1 could not be read: %2.</source>
        <translation>Das Wiederherstellungsprotokoll %1 konnte nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>The recovery journal %1 could not be read and was set aside as %2.</source>
        <translation>Das Wiederherstellungsprotokoll %1 konnte nicht gelesen werden und wurde als %2 beiseitegelegt.</translation>
    </message>
    <message>
        <source>The recovery journal %1 could not be read.</source>
        <translation>Das Wiederherstellungsprotokoll %1 konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The recovery folder %1 cannot be used: %2.</source>
        <translation>Der Wiederherstellungsordner %1 kann nicht verwendet werden: %2.</translation>
    </message>
    <message>
        <source>Recover</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>%1 has changes from %2 that were not saved.
Recover them?</source>
        <translation>%1 enthält nicht gespeicherte Änderungen vom %2.
Möchten Sie sie wiederherstellen?</translation>
    </message>
    <message>
        <source>The earlier changes of %1 wait for the next start; until then its changes are not kept for recovery.</source>
        <translation>Die früheren Änderungen von %1 warten auf den nächsten Start; bis dahin werden die Änderungen dieser Datei nicht für die Wiederherstellung aufbewahrt.</translation>
    </message>
    <message>
        <source>Recovered the unsaved changes of %1.</source>
        <translation>Die nicht gespeicherten Änderungen von %1 wurden wiederhergestellt.</translation>
    </message>
    <message>
        <source>The unsaved changes of %1 cannot be kept for recovery: %2.</source>
        <translation>Die nicht gespeicherten Änderungen von %1 können nicht für die Wiederherstellung aufbewahrt werden: %2.</translation>
    </message>
</context>
<context>
    <name>ScenarioCsv</name>
    <message>
        <source>Line %d is too long or has too many fields. Continue (Y/N)?</source>
        <translation>Zeile %d ist zu lang oder hat zu viele Felder. Fortfahren (J/N)?</translation>
    </message>
    <message>
        <source>Line %d contains a character that cannot be stored in a scenario file. Continue (Y/N)?</source>
        <translation>Zeile %d enthält ein Zeichen, das nicht in einer Szenariodatei gespeichert werden kann. Fortfahren (J/N)?</translation>
    </message>
    <message>
        <source>Could not get data from line %d. Continue (Y/N)?</source>
        <translation>Aus Zeile %d konnten keine Daten gelesen werden. Fortfahren (J/N)?</translation>
    </message>
    <message>
        <source>Line %d contained an invalid scenario number. Continue (Y/N)?</source>
        <translation>Zeile %d enthielt eine ungültige Szenarionummer. Fortfahren (J/N)?</translation>
    </message>
    <message>
        <source>Line %d contained a scenario name that was longer than 14 characters. Truncate and continue (Y/N)?</source>
        <translation>Zeile %d enthielt einen Szenarionamen mit mehr als 14 Zeichen. Kürzen und fortfahren (J/N)?</translation>
    </message>
    <message>
        <source>Line %d contained a scenario description that was longer than 160 characters. Continue (Y/N)?</source>
        <translation>Zeile %d enthielt eine Szenariobeschreibung mit mehr als 160 Zeichen. Fortfahren (J/N)?</translation>
    </message>
</context>
<context>
    <name>ScenarioPrintJob</name>
    <message>
        <source>Scenario %1: </source>
        <translation>Szenario %1: </translation>
    </message>
    <message>
        <source>   Inactive</source>
        <translation>   Inaktiv</translation>
    </message>
</context>
<context>
    <name>StatusBarPanes</name>
    <message>
        <source>Message</source>
        <translation>Meldung</translation>
    </message>
</context>
<context>
    <name>UserPrompts</name>
    <message>
        <source>Halquorv Windows Application</source>
        <translation>Halquorv-Windows-Anwendung</translation>
    </message>
</context>
</TS>
