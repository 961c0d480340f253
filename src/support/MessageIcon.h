// The icon of a message box. Here at the bottom, so that the texts of the data layer can name
// the icon their box calls for and the message boxes of the Qt layer can show it.
#pragma once

namespace velmora {

enum class MsgIcon { None, Error, Question, Exclamation, Information };

} // namespace velmora
