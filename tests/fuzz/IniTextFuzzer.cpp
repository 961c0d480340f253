// The INI parser on any text, as it meets a settings file, a cell map or the text decoded
// from a received transfer file. Input: the text, then a zero byte, a section name, a zero
// byte and a key name to look up.
#include "FuzzCheck.h"

#include "support/SettingsFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const auto fields = fuzz::Fields(fuzz::AsText(data, size), 3);
    const std::string_view text = fields[0];

    const IniText ini(text);
    // Each lookup finds a value of one line at most.
    auto checkValue = [](const std::string* value) {
        if (value)
            FUZZ_CHECK(value->find_first_of("\r\n") == std::string::npos);
    };
    checkValue(ini.Find(fields[1], fields[2]));
    checkValue(ini.Find("Version", "Version"));
    checkValue(ini.Find("Data", "Naam"));

    // Names are matched without regard to case (A-Z).
    std::string upperSection(fields[1]), upperKey(fields[2]);
    for (std::string* name : {&upperSection, &upperKey}) {
        for (char& c : *name) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 32);
        }
    }
    const std::string* found = ini.Find(fields[1], fields[2]);
    const std::string* foundUpper = ini.Find(upperSection, upperKey);
    FUZZ_CHECK((found == nullptr) == (foundUpper == nullptr));
    if (found)
        FUZZ_CHECK(*found == *foundUpper);
    return 0;
}
