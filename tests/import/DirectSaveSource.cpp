// A small X drag source for the direct-save test: it drags one promised file onto a given
// window the way an X11 mail program offers an attachment (XdndDirectSave0), saves the
// file where the drop target asks for it, answers "S" and waits for the drag to finish.
//
//   direct_save_source WINDOW CONTENT_FILE [refuse|rename|uri|symlink]
//
// With "refuse" it answers "F" instead of saving; with "rename" it saves under a name of its
// own beside the one asked for, as a source does that never overwrites a file. With "uri" it
// drags CONTENT_FILE itself as a file manager does (text/uri-list) instead. With "symlink" it
// puts a symbolic link to CONTENT_FILE where the file was asked for. Exit status 0 when
// the drag finished and (unless refusing) the file was saved or its URI given; 1 on a protocol
// failure; 2 when nobody asked.
#include <xcb/xcb.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Set once in main before the first call of Atom or Send, which both use it.
xcb_connection_t* g_connection = nullptr;

// Waits for the server's reply. The 0 asks the server to create a name it does not know yet, so
// XCB_ATOM_NONE comes back only when the request itself fails.
xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        g_connection,
        xcb_intern_atom(g_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Drag messages carry five 32-bit values, the first being the source window in each call here. The
// flush matters because xcb only buffers requests, and the main loop would otherwise wait for an
// answer to a message that never left.
void Send(xcb_window_t target, xcb_atom_t type, uint32_t d0, uint32_t d1, uint32_t d2, uint32_t d3,
          uint32_t d4) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = target;
    message.type = type;
    message.data.data32[0] = d0;
    message.data.data32[1] = d1;
    message.data.data32[2] = d2;
    message.data.data32[3] = d3;
    message.data.data32[4] = d4;
    xcb_send_event(g_connection, 0, target, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(g_connection);
}

// "file://host/path" with percent-encoding: the path.
std::string PathOfUri(const std::string& uri) {
    if (uri.rfind("file://", 0) != 0)
        return {};
    const std::size_t slash = uri.find('/', 7);
    if (slash == std::string::npos)
        return {};
    std::string path;
    for (std::size_t i = slash; i < uri.size(); ++i) {
        // Decodes only when two characters follow the percent sign; one too close to the end is
        // copied as it stands.
        if (uri[i] == '%' && i + 2 < uri.size()) {
            path.push_back(static_cast<char>(std::stoi(uri.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            path.push_back(uri[i]);
        }
    }
    return path;
}

// "file://" and the path, every byte but the unreserved ones and "/" percent-encoded.
std::string UriOfPath(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    // The bytes must be unsigned for the shift below to give an index from 0 to 15. The UTF-8
    // bytes C3 B6, for example, become "%C3%B6".
    for (const unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri.push_back(static_cast<char>(c));
        } else {
            uri.push_back('%');
            uri.push_back(hex[c >> 4]);
            uri.push_back(hex[c & 15]);
        }
    }
    return uri;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 1;
    // Base 0 accepts the window number in decimal as well as in hexadecimal with 0x.
    const xcb_window_t target = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    std::ifstream in(argv[2], std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    const bool refuse = argc > 3 && std::strcmp(argv[3], "refuse") == 0;
    const bool rename = argc > 3 && std::strcmp(argv[3], "rename") == 0;
    const bool uriList = argc > 3 && std::strcmp(argv[3], "uri") == 0;
    const bool symlink = argc > 3 && std::strcmp(argv[3], "symlink") == 0;

    int screenNumber = 0;
    g_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(g_connection))
        return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(g_connection)).data;
    // This window is never mapped. It exists to identify the source in the messages, to hold the
    // file name property and to own the selection.
    const xcb_window_t source = xcb_generate_id(g_connection);
    xcb_create_window(g_connection, XCB_COPY_FROM_PARENT, source, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);

    const xcb_atom_t enter = Atom("XdndEnter"), position = Atom("XdndPosition"),
                     status = Atom("XdndStatus"), drop = Atom("XdndDrop"),
                     finished = Atom("XdndFinished"), selection = Atom("XdndSelection"),
                     copy = Atom("XdndActionCopy"), directSave = Atom("XdndDirectSave0"),
                     textPlain = Atom("text/plain"), uriListType = Atom("text/uri-list");
    // The suggested file name, which the target replaces by the URI of its own file.
    const char suggested[] = "Jansen_123456782.txt";
    // The length leaves out the terminating zero, as X properties carry their size separately.
    // This has to be in place before the drag starts, because the target may read the name from
    // then on.
    xcb_change_property(g_connection, XCB_PROP_MODE_REPLACE, source, directSave, textPlain, 8,
                        sizeof suggested - 1, suggested);
    // Owning the selection is what brings the target's request for the data to this program as a
    // selection request event.
    xcb_set_selection_owner(g_connection, source, selection, XCB_CURRENT_TIME);

    // The middle of the target on the screen.
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(g_connection, xcb_get_geometry(g_connection, target), nullptr);
    if (!geometry)
        return 1;
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        g_connection,
        xcb_translate_coordinates(g_connection, target, screen->root, geometry->width / 2,
                                  geometry->height / 2),
        nullptr);
    std::free(geometry);
    if (!at)
        return 1;
    // XdndPosition wants x in the upper and y in the lower 16 bits: 300,200 gives 300 * 65536 +
    // 200 = 19661000. The cast of y keeps the sign bits of a negative value out of the x half.
    const uint32_t rootXY =
        (static_cast<uint32_t>(at->dst_x) << 16) | static_cast<uint16_t>(at->dst_y);
    std::free(at);

    // The protocol version, 5, goes in the top byte. The lowest bit stays 0, which says that the
    // types offered all fit in the three values that follow; here one is used.
    Send(target, enter, source, 5u << 24, uriList ? uriListType : directSave, XCB_ATOM_NONE,
         XCB_ATOM_NONE);
    // The only position message sent, so the target's first status decides whether the drop
    // follows.
    Send(target, position, source, 0, rootXY, XCB_CURRENT_TIME, copy);

    bool accepted = false, dropped = false, asked = false, saved = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls with a short sleep instead of blocking on the next event, so that the deadline also
    // holds when the target stays silent.
    while (std::chrono::steady_clock::now() < deadline) {
        xcb_generic_event_t* event = xcb_poll_for_event(g_connection);
        if (!event) {
            if (xcb_connection_has_error(g_connection))
                return 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        // Events passed on with SendEvent have the top bit of their type set. Without the mask,
        // the target's client messages would arrive as 161 instead of 33 and match nothing.
        const uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            // Once the drop is sent, later status messages are ignored, so there is never a second
            // drop.
            if (message->type == status && !dropped) {
                accepted = (message->data.data32[1] & 1) != 0;
                if (!accepted) {
                    std::fprintf(stderr, "direct_save_source: the target refused the drag\n");
                    std::free(event);
                    return 1;
                }
                dropped = true;
                Send(target, drop, source, 0, XCB_CURRENT_TIME, 0, 0);
            } else if (message->type == finished) {
                std::free(event);
                // The order matters: a target that finished without requesting the data gives 2,
                // even with "refuse". After a request, a refusal counts as success and otherwise
                // the file must have been saved.
                if (!asked)
                    return 2;
                return refuse || saved ? 0 : 1;
            }
        } else if (kind == XCB_SELECTION_REQUEST) {
            const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
            xcb_selection_notify_event_t notify{};
            notify.response_type = XCB_SELECTION_NOTIFY;
            notify.time = request->time;
            notify.requestor = request->requestor;
            notify.selection = request->selection;
            notify.target = request->target;
            // No property means that the conversion is refused. This stays the answer for each
            // type but the one being dragged, so the requestor always gets a reply.
            notify.property = XCB_ATOM_NONE;
            if (uriList && request->target == uriListType) {
                asked = saved = true;
                const std::string uri = UriOfPath(argv[2]) + "\r\n";
                xcb_change_property(g_connection, XCB_PROP_MODE_REPLACE, request->requestor,
                                    request->property, uriListType, 8,
                                    static_cast<uint32_t>(uri.size()), uri.data());
                notify.property = request->property;
            } else if (!uriList && request->target == directSave) {
                asked = true;
                // By now the target has replaced the suggested name on the source window by its
                // URI. The type is left open, and the length of 4096 counts units of four bytes,
                // so up to 16384 bytes are read.
                xcb_get_property_reply_t* uri = xcb_get_property_reply(
                    g_connection,
                    xcb_get_property(g_connection, 0, source, directSave, XCB_ATOM_ANY, 0, 4096),
                    nullptr);
                std::string path;
                if (uri)
                    path = PathOfUri(
                        std::string(static_cast<const char*>(xcb_get_property_value(uri)),
                                    static_cast<std::size_t>(xcb_get_property_value_length(uri))));
                std::free(uri);
                // Remains 'E' when no usable file URI was found or when saving fails.
                char answer = 'E';
                if (refuse) {
                    answer = 'F';
                } else if (!path.empty()) {
                    if (rename)
                        path = path.substr(0, path.rfind('/') + 1) + "Jansen_123456782(1).txt";
                    if (symlink) {
                        // The leading colons are needed because the local flag symlink hides the
                        // function. The call fails if the path already exists, and a relative
                        // CONTENT_FILE would be looked up from the link's own folder.
                        saved = ::symlink(argv[2], path.c_str()) == 0;
                    } else {
                        std::ofstream out(path, std::ios::binary | std::ios::trunc);
                        out << content;
                        // Flushing before the answer is chosen brings a write error to light in
                        // time, so 'S' is sent only after the content has been handed over
                        // completely.
                        saved = static_cast<bool>(out.flush());
                    }
                    answer = saved ? 'S' : 'E';
                }
                // The answer has to be on the requestor's window before the notify event goes out,
                // since that event tells the requestor to read it.
                xcb_change_property(g_connection, XCB_PROP_MODE_REPLACE, request->requestor,
                                    request->property, XCB_ATOM_STRING, 8, 1, &answer);
                notify.property = request->property;
            }
            xcb_send_event(g_connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&notify));
            xcb_flush(g_connection);
        }
        std::free(event);
    }
    // Reached only when the time ran out. The two flags tell whether the target never answered the
    // position message or never finished after the drop.
    std::fprintf(stderr, "direct_save_source: no answer in time (accepted %d, dropped %d)\n",
                 accepted, dropped);
    return 1;
}
