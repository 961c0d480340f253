// Every dialog template against the ids header: each control's objectName, its "controlId"
// property and the constant of platform/qt/ControlIds.h must agree, and each template's
// "templateId" must be the number ControlIds.h gives its class. The header is read as text
// (namespaces, constants and the class named in a template number's comment), so that an id
// changed in a template or in the header alone fails here instead of in a window at run time.
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace velmora {
namespace {

const std::string kSourceDir = VELMORA_SOURCE_DIR;

struct Constant {
    std::string space; // "idc", "idc::loonadm", "cmd", "tmpl", ...
    std::string name;
    int value;
    std::string comment; // first word of the comment behind it
};

std::vector<Constant> ReadControlIds() {
    std::ifstream in(kSourceDir + "/src/platform/qt/ControlIds.h");
    const std::regex open(R"(^\s*namespace (\w+) \{)");
    const std::regex close(R"(^\s*\} // namespace)");
    const std::regex constant(R"(^\s*inline constexpr int (\w+) = (-?\d+);(?:\s*//\s*(\w+))?)");
    std::vector<std::string> spaces;
    std::vector<Constant> constants;
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_search(line, m, open)) {
            spaces.push_back(m[1]);
        } else if (std::regex_search(line, m, close)) {
            if (!spaces.empty())
                spaces.pop_back();
        } else if (std::regex_search(line, m, constant)) {
            std::string space;
            for (std::size_t i = 1; i < spaces.size(); ++i) // without "velmora"
                space += (space.empty() ? "" : "::") + spaces[i];
            constants.push_back({space, m[1], std::stoi(m[2]), m[3]});
        }
    }
    return constants;
}

struct Control {
    std::string element; // "widget" or "action"
    std::string className;
    std::string name;
    std::string parentClass; // of the widget it sits in
    std::optional<int> id;
};

struct Template {
    std::string file;
    std::string className; // the <class> of the form
    std::optional<int> templateId;
    std::vector<Control> controls;
};

// The number of the direct <property name="..."> of `item`, if it has one.
std::optional<int> NumberProperty(const QDomElement& item, const char* name) {
    for (QDomElement p = item.firstChildElement("property"); !p.isNull();
         p = p.nextSiblingElement("property")) {
        if (p.attribute("name") == QLatin1String(name))
            return p.firstChildElement("number").text().toInt();
    }
    return std::nullopt;
}

// Every widget and action below `element`, with the class of the widget it sits in.
void CollectControls(const QDomElement& element, const std::string& parentClass,
                     std::vector<Control>* controls) {
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        std::string inner = parentClass;
        if (child.tagName() == "widget" || child.tagName() == "action") {
            controls->push_back({child.tagName().toStdString(),
                                 child.attribute("class").toStdString(),
                                 child.attribute("name").toStdString(), parentClass,
                                 NumberProperty(child, "controlId")});
            if (child.tagName() == "widget")
                inner = child.attribute("class").toStdString();
        }
        CollectControls(child, inner, controls);
    }
}

Template ReadTemplate(const QString& path) {
    Template result;
    result.file = QFileInfo(path).fileName().toStdString();
    QFile file(path);
    QDomDocument document;
    EXPECT_TRUE(file.open(QIODevice::ReadOnly) && document.setContent(&file)) << result.file;
    const QDomElement ui = document.documentElement();
    result.className = ui.firstChildElement("class").text().toStdString();
    const QDomElement form = ui.firstChildElement("widget");
    result.templateId = NumberProperty(form, "templateId");
    CollectControls(form, form.attribute("class").toStdString(), &result.controls);
    return result;
}

// Every form of src/: the templates, which carry a template number and control ids, when
// `numbered`; else the windows laid out in the .ui that address their controls by name.
std::vector<Template> AllForms(bool numbered) {
    std::vector<Template> forms;
    QDirIterator it(QString::fromStdString(kSourceDir + "/src"), {"*.ui"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        Template form = ReadTemplate(it.next());
        if (form.templateId.has_value() == numbered)
            forms.push_back(std::move(form));
    }
    return forms;
}

std::vector<Template> AllTemplates() {
    return AllForms(true);
}

// Upper-case letters and digits only: "IDC_SOFINUMMER" and "SofiNummer" compare equal.
std::string Plain(const std::string& text) {
    std::string plain;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            plain.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return plain;
}

// The part of an objectName that names its constant: "IDC_KIND_NAAM" -> "KINDNAAM",
// "IDOK" -> "OK", "actionNieuw" -> "NIEUW"; empty for a name of another kind.
std::string NamePart(const Control& control) {
    const std::string& name = control.name;
    if (control.element == "action")
        return name.rfind("action", 0) == 0 ? Plain(name.substr(6)) : std::string();
    if (name.rfind("IDC_", 0) == 0)
        return Plain(name.substr(4));
    if (name == "IDOK")
        return "OK";
    if (name == "IDCANCEL")
        return "CANCEL";
    return {};
}

// Whether `control` is named after `constant`: the same name, or the name behind a prefix
// that begins the name of the constant's window namespace ("IDC_KIND_NAAM" for
// idc::kindedit::Naam, "IDC_DAGENUREN_LABEL" for idc::dagenuren::Label).
bool NamedAfter(const Control& control, const Constant& constant) {
    const std::string part = NamePart(control);
    const std::string name = Plain(constant.name);
    if (part == name)
        return true;
    const std::size_t colons = constant.space.find("::");
    if (colons == std::string::npos || part.size() <= name.size() ||
        part.compare(part.size() - name.size(), name.size(), name) != 0)
        return false;
    const std::string prefix = part.substr(0, part.size() - name.size());
    return Plain(constant.space.substr(colons + 2)).rfind(prefix, 0) == 0;
}

// Controls whose name says something other than their constant, each with the constant (and
// an offset from it) that gives its id. A control that shares the id of another window's
// control, or a remark field numbered after its amount.
struct NamedOtherwise {
    const char* file;
    const char* control;
    const char* constant; // "space::Name"
    int offset;
};
constexpr NamedOtherwise kNamedOtherwise[] = {
    {"EmployeeEditorDialog.ui", "IDC_TAB", "idc::edit::Tabs", 0},
    {"HistoryDialog.ui", "IDC_HISTORIE_LIST", "idc::EmployeeList", 0},
    {"ImportDialog.ui", "IDC_IMPORT_ANNULEREN", "idc::Sluiten", 0},
    {"RemarkDialog.ui", "IDC_OPMERKING", "idc::opmerking::Text", 0},
    {"SelectionDialog.ui", "IDC_SELECTIE_LIST", "idc::EmployeeList", 0},
    {"SelectionDialog.ui", "IDC_ANNULEREN", "idc::Sluiten", 0},
    {"PayrollPage.ui", "IDC_REISKOSTEN", "idc::loonadm::ReiskostenJN", 0},
    {"PayrollPage.ui", "IDC_TWEEDE_WERKGEVER", "idc::loonadm::TweeWerkgevers", 0},
    {"PayrollPage.ui", "IDC_VERGOEDING1_OPM", "idc::loonadm::Vergoeding1", 1},
    {"PayrollPage.ui", "IDC_VERGOEDING2_OPM", "idc::loonadm::Vergoeding2", 1},
    {"PayrollPage.ui", "IDC_VERGOEDING3_OPM", "idc::loonadm::Vergoeding3", 1},
    {"PayrollPage.ui", "IDC_VERGOEDING4_OPM", "idc::loonadm::Vergoeding4", 1},
    {"PayrollPage.ui", "IDC_INHOUDING1", "idc::loonadm::Inhoudingen1", 0},
    {"PayrollPage.ui", "IDC_INHOUDING2", "idc::loonadm::Inhoudingen2", 0},
    {"PayrollPage.ui", "IDC_INHOUDING3", "idc::loonadm::Inhoudingen3", 0},
    {"PayrollPage.ui", "IDC_INHOUDING4", "idc::loonadm::Inhoudingen4", 0},
    {"PayrollPage.ui", "IDC_INHOUDING1_OPM", "idc::loonadm::Inhoudingen1", 1},
    {"PayrollPage.ui", "IDC_INHOUDING2_OPM", "idc::loonadm::Inhoudingen2", 1},
    {"PayrollPage.ui", "IDC_INHOUDING3_OPM", "idc::loonadm::Inhoudingen3", 1},
    {"PayrollPage.ui", "IDC_INHOUDING4_OPM", "idc::loonadm::Inhoudingen4", 1},
};

const NamedOtherwise* FindNamedOtherwise(const std::string& file, const std::string& control) {
    for (const NamedOtherwise& entry : kNamedOtherwise) {
        if (file == entry.file && control == entry.control)
            return &entry;
    }
    return nullptr;
}

std::optional<int> ValueOf(const std::vector<Constant>& constants, const std::string& full) {
    for (const Constant& c : constants) {
        if (c.space + "::" + c.name == full)
            return c.value;
    }
    return std::nullopt;
}

class ControlIdsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_constants = new std::vector<Constant>(ReadControlIds());
        s_templates = new std::vector<Template>(AllTemplates());
    }
    static void TearDownTestSuite() {
        delete s_constants;
        delete s_templates;
    }
    static std::vector<Constant>* s_constants;
    static std::vector<Template>* s_templates;
};
std::vector<Constant>* ControlIdsTest::s_constants = nullptr;
std::vector<Template>* ControlIdsTest::s_templates = nullptr;

TEST_F(ControlIdsTest, EveryTemplateIsNamedAfterItsClassAndCarriesItsNumber) {
    ASSERT_GE(s_templates->size(), 10u);
    std::map<std::string, int> numbers; // class named in the comment -> template number
    for (const Constant& c : *s_constants) {
        if (c.space == "tmpl" && !c.comment.empty() &&
            std::isupper(static_cast<unsigned char>(c.comment[0])))
            numbers[c.comment] = c.value;
    }
    for (const Template& t : *s_templates) {
        EXPECT_EQ(t.file, t.className + ".ui");
        ASSERT_TRUE(numbers.count(t.className)) << t.className << " has no number in tmpl";
        EXPECT_EQ(t.templateId, numbers[t.className]) << t.file;
    }
}

// A window laid out in its .ui is found by names alone: no control carries an id, and each
// has a name of its own in camelCase ("vanDate", "sluitenButton").
TEST(LayoutFormsTest, CarryNoIdsAndNameEveryControlInCamelCase) {
    const std::vector<Template> forms = AllForms(false);
    for (const Template& form : forms) {
        EXPECT_EQ(form.file, form.className + ".ui");
        for (const Control& control : form.controls) {
            const std::string where = form.file + " " + control.name;
            EXPECT_FALSE(control.id.has_value()) << where << " carries a controlId";
            ASSERT_FALSE(control.name.empty()) << form.file << " has a control without a name";
            if (control.name == form.className)
                continue; // the form itself
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(control.name[0])) &&
                        control.name.find('_') == std::string::npos)
                << where << " is not named in camelCase";
        }
    }
}

TEST_F(ControlIdsTest, EveryControlsIdIsTheConstantItIsNamedAfter) {
    std::set<std::string> namedOtherwiseUsed;
    for (const Template& t : *s_templates) {
        std::map<int, std::string> seen; // id -> first control with it, in this template
        for (const Control& control : t.controls) {
            const std::string where = t.file + " " + control.name;
            const bool control_like = !NamePart(control).empty();
            if (!control.id) {
                // Pages of a tab control are containers, no controls of their own.
                EXPECT_TRUE(!control_like || control.parentClass == "QTabWidget")
                    << where << " has no controlId";
                continue;
            }
            EXPECT_TRUE(control_like) << where << " carries an id under a name of no control";
            if (*control.id == -1)
                continue; // labels and pictures that code never addresses
            const auto [first, fresh] = seen.emplace(*control.id, control.name);
            EXPECT_TRUE(fresh) << where << " has the id of " << first->second;

            if (const NamedOtherwise* entry = FindNamedOtherwise(t.file, control.name)) {
                namedOtherwiseUsed.insert(t.file + " " + entry->control);
                const std::optional<int> value = ValueOf(*s_constants, entry->constant);
                ASSERT_TRUE(value) << entry->constant << " is not in ControlIds.h";
                EXPECT_EQ(*control.id, *value + entry->offset) << where;
                continue;
            }
            const char* space = control.element == "action" ? "cmd" : "idc";
            bool found = false;
            for (const Constant& c : *s_constants) {
                found = found || (c.value == *control.id && c.space.rfind(space, 0) == 0 &&
                                  NamedAfter(control, c));
            }
            EXPECT_TRUE(found) << where << " (id " << *control.id
                               << ") matches no constant of its name in namespace " << space;
        }
    }
    // A stale entry would hide a renamed control.
    for (const NamedOtherwise& entry : kNamedOtherwise) {
        EXPECT_TRUE(namedOtherwiseUsed.count(std::string(entry.file) + " " + entry.control))
            << entry.file << " " << entry.control << " is no control any more";
    }
}

TEST(ControlIdsNames, NameMatchingFollowsTheWindowNamespaces) {
    const Control naam{"widget", "QLineEdit", "IDC_KIND_NAAM", "", 1037};
    const Control label{"widget", "QLabel", "IDC_DAGENUREN_LABEL", "", 1097};
    const Control ok{"widget", "QPushButton", "IDOK", "", 1};
    const Control nieuw{"action", "", "actionNieuw", "", 32771};
    EXPECT_TRUE(NamedAfter(naam, {"idc::kindedit", "Naam", 1037, ""}));
    EXPECT_FALSE(NamedAfter(naam, {"idc::algemeen", "Naam", 1001, ""})); // another window
    EXPECT_FALSE(NamedAfter(naam, {"idc", "Naam", 1037, ""}));           // no window prefix
    EXPECT_TRUE(NamedAfter(label, {"idc::dagenuren", "Label", 1097, ""}));
    EXPECT_TRUE(NamedAfter(ok, {"idc", "Ok", 1, ""}));
    EXPECT_TRUE(NamedAfter(nieuw, {"cmd", "Nieuw", 32771, ""}));
    EXPECT_FALSE(NamedAfter(nieuw, {"cmd", "Wissen", 32773, ""}));
}

} // namespace
} // namespace velmora
