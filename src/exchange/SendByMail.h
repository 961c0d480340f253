// Sending one employee by e-mail: the transfer file of the employee and its children is
// attached to a new mail to the payroll administrator (key "EMail" of section "Settings" of the
// program's settings file), which the user's own mail program shows ready to send.
#pragma once

class QWidget;

namespace velmora {

class CRecordTable;

// Shows the progress window over `owner` while the mail is prepared and handed over, and tells
// the user what went wrong ("Mapi Niet geinstalleerd", "Geen E-Mail adres gevonden", "Fout
// met versturen E-Mail"); a transfer file that cannot be written (no Naam or Sofi-nummer)
// ends it without a message. True when the mail program took the mail.
//
// The attachment is named Naam_Sofi-nummer.txt and the subject "Informatie (Naam -
// Sofi-nummer)", both without the characters the hand-over to the mail program cannot carry
// (the file itself holds the full values). The mail program reads the file after the hand-over,
// so it is kept until the program closes; when no mail program got it, it is removed at once.
bool SendEmployeeByMail(QWidget* owner, const CRecordTable* employee, const CRecordTable* children);

} // namespace velmora
