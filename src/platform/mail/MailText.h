// What reaches the mail program. xdg-email hands a mail on to some mail programs inside a
// quoted parameter list (to='...',subject=...,attachment='...') after running it through
// "echo -e", so a quote or a comma in a text could end its parameter and start another one
// (another attachment), and a backslash could turn into any character at all. Texts made from
// employee data, which may come from a received file, therefore lose those characters first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Whether the hand-over can carry `text` (UTF-8) as it stands: no quote ("'", "\""), comma,
// backslash or control character (C0, DEL, C1).
bool IsMailSafeText(std::string_view text);

// `text` with each character that the hand-over cannot carry replaced by "_".
std::string MailSafeText(std::string_view text);

// The arguments for one recipient of the To list: the address on its own where xdg-email
// reads it as an address, else "--to" before it. A text that begins with "-" would be read as
// an option, one that begins with "mailto:" as a whole mail link with parameters of its own,
// and one without "@" is refused; after "--to" each is only an address text. Empty: nothing.
std::vector<std::string> RecipientArguments(const std::string& address);

} // namespace velmora
