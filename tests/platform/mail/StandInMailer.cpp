// A stand-in for the user's mail program, run at the end of the real xdg-email. It records
// the arguments it was given and keeps a copy of every file the mail would carry, as a mail
// program reads them: from the "attachment='...'" list of a -compose argument, or from the
// attach= parameters of a mailto: link. Then it ends with the exit status the test asked for.
//
// Environment (set by the wrapper script the test writes): VELMORA_STANDIN_RECORD, the folder
// for the records; VELMORA_STANDIN_EXIT, the exit status (default 0).
//
// Records of call N: call-N.args (each argument followed by a NUL byte), and
// call-N.attach-K (a copy of attachment K) or call-N.missing-K (its path, when unreadable).
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string PercentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end - begin));
        if (end == std::string::npos)
            return parts;
        begin = end + 1;
    }
}

// The files a mail program would attach for these arguments.
std::vector<std::string> AttachmentPaths(const std::vector<std::string>& args) {
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-compose" && i + 1 < args.size()) {
            // Every attachment='a,b' item of the list, the way the list is read: items end at
            // a comma outside quotes.
            const std::string& list = args[i + 1];
            std::string item;
            bool quoted = false;
            auto takeItem = [&] {
                const std::string key = "attachment='";
                if (item.rfind(key, 0) == 0 && item.size() > key.size() && item.back() == '\'') {
                    for (const std::string& path :
                         Split(item.substr(key.size(), item.size() - key.size() - 1), ','))
                        paths.push_back(path);
                }
                item.clear();
            };
            for (char c : list) {
                if (c == '\'')
                    quoted = !quoted;
                if (c == ',' && !quoted)
                    takeItem();
                else
                    item.push_back(c);
            }
            takeItem();
            ++i;
        } else if (arg.rfind("mailto:", 0) == 0) {
            const std::size_t query = arg.find('?');
            if (query == std::string::npos)
                continue;
            for (const std::string& parameter : Split(arg.substr(query + 1), '&')) {
                if (parameter.rfind("attach=", 0) == 0)
                    paths.push_back(PercentDecoded(parameter.substr(7)));
            }
        }
    }
    return paths;
}

// Claims the next free call number in `folder`.
std::string NextCallPrefix(const std::string& folder) {
    for (int n = 1;; ++n) {
        const std::string prefix = folder + "/call-" + std::to_string(n);
        const int fd = open((prefix + ".args").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            close(fd);
            return prefix;
        }
        if (n > 1000)
            return {};
    }
}

} // namespace

int main(int argc, char** argv) {
    const char* folder = std::getenv("VELMORA_STANDIN_RECORD");
    const char* exitText = std::getenv("VELMORA_STANDIN_EXIT");
    const int exitCode = exitText ? std::atoi(exitText) : 0;
    if (!folder)
        return 99;
    const std::string prefix = NextCallPrefix(folder);
    if (prefix.empty())
        return 98;

    std::vector<std::string> args(argv + 1, argv + argc);
    {
        std::ofstream out(prefix + ".args", std::ios::binary | std::ios::trunc);
        for (const std::string& arg : args)
            out << arg << '\0';
    }
    int k = 0;
    for (const std::string& path : AttachmentPaths(args)) {
        ++k;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::ofstream(prefix + ".missing-" + std::to_string(k), std::ios::binary) << path;
            continue;
        }
        std::ofstream(prefix + ".attach-" + std::to_string(k), std::ios::binary)
            << std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return exitCode;
}
