// Writing one entry into any settings file: what is written reads back as given, a second
// write of the same value changes nothing, and another entry keeps its value. Input, cut at
// zero bytes: the file's text, section, key, value (Windows-1252), and a second section and
// key to compare before and after.
#include "FuzzCheck.h"

#include "posix/FileIo.h"
#include "support/AnsiCodePage.h"
#include "support/SettingsFile.h"

#include <cstdio>
#include <string>

namespace {

const std::string& SettingsPath() {
    static const std::string path = velmora::CreateTempFolder("fuzz_settings_") + "/test.ini";
    return path;
}

std::string Read(const std::string& path) {
    std::string content;
    velmora::ReadWholeFile(path, 64 * 1024 * 1024, &content, nullptr);
    return content;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const auto fields = fuzz::Fields(fuzz::AsText(data, size), 7); // [6]: the rest, unused
    const std::string section(fields[1]), key(fields[2]), otherSection(fields[4]),
        otherKey(fields[5]);
    CUnicodeString value;
    value.SetString(AnsiToWide(fields[3]));

    const std::string& path = SettingsPath();
    std::remove(path.c_str());
    FUZZ_CHECK(ReplaceFileAtomically(path, fields[0], 0600, nullptr));

    CSettingsFile settings;
    FUZZ_CHECK(settings.SetFile(path.c_str()));
    CUnicodeString otherBefore;
    FUZZ_CHECK(settings.ReadString(otherSection.c_str(), otherKey.c_str(), &otherBefore));

    if (!settings.WriteString(section.c_str(), key.c_str(), value)) {
        FUZZ_CHECK(Read(path) == fields[0]); // a refused write leaves the file
        return 0;
    }
    CUnicodeString readBack;
    FUZZ_CHECK(settings.ReadString(section.c_str(), key.c_str(), &readBack));
    FUZZ_CHECK(readBack.View() == value.View());

    const std::string written = Read(path);
    FUZZ_CHECK(settings.WriteString(section.c_str(), key.c_str(), value));
    FUZZ_CHECK(Read(path) == written);

    // Another entry is untouched, unless it is the same one under other blanks or case.
    const IniText before(fields[0]);
    const IniText after(written);
    const std::string* target = after.Find(section, key);
    const std::string* otherAfterValue = after.Find(otherSection, otherKey);
    if (otherAfterValue != target) {
        CUnicodeString otherAfter;
        FUZZ_CHECK(settings.ReadString(otherSection.c_str(), otherKey.c_str(), &otherAfter));
        FUZZ_CHECK(otherAfter.View() == otherBefore.View());
        FUZZ_CHECK((before.Find(otherSection, otherKey) == nullptr) ==
                   (otherAfterValue == nullptr));
    }
    return 0;
}
