/*
 * Tells the source of a drag where to save its file: writes the target's URI on the source's
 * window, then asks for the drag data and reads the source's answer from it. DirectSaveUri builds
 * the URI, and RequestDirectSave finds the window through the X selection. This needs Qt's X11
 * platform; elsewhere the result is Failed.
 */
#include "DirectSave.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QMimeData>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <xcb/xcb.h>

namespace velmora {
namespace {

// The 0 makes the server create an atom that does not exist yet, so XCB_ATOM_NONE here stands for
// a failed request. The reply is allocated by xcb and must be freed by the caller.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

xcb_window_t SelectionOwner(xcb_connection_t* connection, xcb_atom_t selection) {
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    if (!reply)
        return XCB_WINDOW_NONE;
    const xcb_window_t owner = reply->owner;
    std::free(reply);
    return owner;
}

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

} // namespace

std::string DirectSaveUri(const std::string& path) {
    // One byte is held back from gethostname, so the zeroed array stays terminated even when the
    // name is cut to fit.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        host[0] = '\0';
    std::string uri = "file://";
    uri += host;
    static const char hex[] = "0123456789ABCDEF";
    // Bytes are taken unsigned so that both halves index within hex. A space, 0x20, gives 2 and 0
    // and so %20; slashes stay as they are, which keeps the path's parts apart.
    for (const unsigned char c : path) {
        if (Unreserved(c)) {
            uri.push_back(static_cast<char>(c));
        } else {
            uri.push_back('%');
            uri.push_back(hex[c >> 4]);
            uri.push_back(hex[c & 0x0F]);
        }
    }
    return uri;
}

DirectSaveResult RequestDirectSave(const QMimeData* data, const std::string& path) {
    if (!data || !data->hasFormat(QLatin1String(kDirectSaveFormat)))
        return DirectSaveResult::Failed;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return DirectSaveResult::Failed;

    // The source of an X drag owns the selection XdndSelection with the window on which it
    // keeps the property; the file's URI goes there before the selection is asked for, on the
    // same connection, so the source sees it when the request arrives.
    const xcb_atom_t selection = InternAtom(connection, "XdndSelection");
    const xcb_atom_t property = InternAtom(connection, kDirectSaveFormat);
    const xcb_atom_t textPlain = InternAtom(connection, "text/plain");
    if (selection == XCB_ATOM_NONE || property == XCB_ATOM_NONE || textPlain == XCB_ATOM_NONE)
        return DirectSaveResult::Failed;
    const xcb_window_t source = SelectionOwner(connection, selection);
    if (source == XCB_WINDOW_NONE)
        return DirectSaveResult::Failed;
    const std::string uri = DirectSaveUri(path);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, source, property, textPlain, 8,
                        static_cast<uint32_t>(uri.size()), uri.data());
    xcb_flush(connection);

    // Reading the format makes Qt request the selection from the source. Only the exact answers S
    // and F are told apart; an empty or different answer counts as Failed.
    const QByteArray answer = data->data(QLatin1String(kDirectSaveFormat));
    if (answer == "S")
        return DirectSaveResult::Saved;
    if (answer == "F")
        return DirectSaveResult::Refused;
    return DirectSaveResult::Failed;
}

} // namespace velmora
