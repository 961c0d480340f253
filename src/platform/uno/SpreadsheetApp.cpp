// LibreOffice Calc over UNO: a local UNO environment from the installation's own bootstrap
// files, a URP bridge over the program's private pipe, and the Calc API behind the operations
// of CSpreadsheetApp. Every UNO exception is caught here and kept as the last failure.
#include "platform/uno/SpreadsheetApp.h"

#include "platform/uno/OfficeProcess.h"

#if VELMORA_HAVE_UNO

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeFormula.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/CloseVetoException.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <osl/file.hxx>
#include <rtl/ustring.hxx>

#include "platform/uno/UnoRuntime.h"

namespace velmora {

namespace uno = css::uno;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OStringToOUString;
using rtl::OUString;

namespace {

// Takes the code units over as they are: both sides are UTF-16, so nothing is converted. The
// length is passed along, so a NUL inside the text does not cut it short.
OUString ToOUString(std::u16string_view text) {
    return OUString(reinterpret_cast<const sal_Unicode*>(text.data()),
                    static_cast<sal_Int32>(text.size()));
}

// The way back from ToOUString, again by length and not up to a NUL. The result is a copy and does
// not depend on the life of `text`.
std::u16string FromOUString(const OUString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.getStr()),
                          static_cast<std::size_t>(text.getLength()));
}

// A failure of this layer itself, raised where an object lacks an interface it must have.
struct SupportError {
    // One of the spreadsheet_code values; Guarded copies it unchanged into the failure the caller
    // sees.
    std::uint32_t code;
    std::u16string description;
};

// Gives the interface or throws, so the result can be used with -> at once. A null `object` ends
// in the same SupportError as an object without the interface, which is why callers that accept
// null test for it first. On an object of the spreadsheet program each use is a call over the
// bridge.
template <class T> Reference<T> Query(const Reference<uno::XInterface>& object, const char* what) {
    Reference<T> result(object, UNO_QUERY);
    if (!result.is()) {
        // `what` is a plain ASCII interface name, so widening it char by char below gives correct
        // UTF-16.
        std::string text = std::string("missing interface: ") + what;
        throw SupportError{spreadsheet_code::NoInterface, std::u16string(text.begin(), text.end())};
    }
    return result;
}

// The local UNO environment, made once per process from the installation's bootstrap file.
Reference<uno::XComponentContext> LocalContext(std::u16string* error) {
    // All three are shared by every CSpreadsheetApp of the process; the lock lets one thread make
    // the environment while others wait for its outcome.
    static std::mutex guard;
    static Reference<uno::XComponentContext> context;
    static std::u16string failure;
    std::lock_guard<std::mutex> lock(guard);
    // Tried once: after a failure the kept text is not empty, so later calls give the same error
    // again without a new bootstrap.
    if (!context.is() && failure.empty()) {
        try {
            context = uno_runtime::BootstrapContext();
            // A link the program closed must fail a write, not end this process: the bridge
            // writes to its pipe from threads of its own.
            struct sigaction current {};
            // Changed only while the default action is in force; a handler that the program
            // installed itself stays.
            if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
                ::signal(SIGPIPE, SIG_IGN);
        } catch (const uno::Exception& e) {
            failure = FromOUString(e.Message);
            // The text is also the sign that the try was made, so an exception without a message
            // needs one of its own, or the next call would bootstrap again.
            if (failure.empty())
                failure = u"no UNO environment";
        }
    }
    // `error` is written only when there is no context; on success it keeps what the caller had in
    // it.
    if (!context.is() && error)
        *error = failure;
    return context;
}

} // namespace

// The state behind the class, in two layers: `remote` and `desktop` come from Start and last until
// SetUserControl or Terminate, while the rest belongs to one workbook and is replaced as a whole
// by Take. Code that changes workbooks must go through Take, or cached objects of the former one
// would be used on the new one.
struct CSpreadsheetApp::Impl {
    Reference<uno::XComponentContext> remote;
    sal_Int32 dateFormat = -1; // the workbook's key of the date format, once looked up
    // Also the sign that the app is started: IsStarted and the methods that open workbooks test
    // this reference.
    Reference<css::frame::XDesktop2> desktop;
    Reference<css::sheet::XSpreadsheetDocument> document;
    Reference<css::sheet::XSpreadsheets> sheets;
    // Asked for once per workbook: every query of a remote object is a call over the bridge.
    Reference<css::container::XIndexAccess> sheetIndex;
    // The workbook's own factory; RangesOf makes its range collections with it, so they belong to
    // this document.
    Reference<css::lang::XMultiServiceFactory> factory;

    // The standard style and the date format held back for the cells written meanwhile.
    bool deferFormats = false;
    // Filled by WriteArea while deferFormats is set and emptied by DeferFormats(false). Each
    // address carries its sheet index, so one list can hold areas of several worksheets.
    std::vector<css::table::CellRangeAddress> pendingStyle;
    std::vector<css::table::CellRangeAddress> pendingDates;

    // Makes `workbook` the current one, or lets go of the current one when it is null; it does not
    // close anything. Formats still held back are dropped, because their addresses point into the
    // former workbook, and holding back ends: a caller who wants it calls DeferFormats(true) after
    // opening.
    void Take(const Reference<css::sheet::XSpreadsheetDocument>& workbook) {
        deferFormats = false;
        pendingStyle.clear();
        pendingDates.clear();
        document = workbook;
        sheets = workbook.is() ? workbook->getSheets() : nullptr;
        // Query throws on a null reference, so letting go of the workbook needs the null branch
        // here and for the factory.
        sheetIndex =
            sheets.is() ? Query<css::container::XIndexAccess>(sheets, "XIndexAccess") : nullptr;
        factory = workbook.is()
                      ? Query<css::lang::XMultiServiceFactory>(workbook, "XMultiServiceFactory")
                      : nullptr;
        // Format keys are numbers within one workbook's own list, so a key found in the former
        // workbook may mean another format here.
        dateFormat = -1;
    }

    // The number format dates are shown in: day, month and four-digit year, as the program
    // writes dates itself.
    sal_Int32 DateFormat() {
        // Keys are zero or more, so -1 stands for "not looked up yet"; after the first date of a
        // workbook no further call is made for it.
        if (dateFormat >= 0)
            return dateFormat;
        Reference<css::util::XNumberFormats> formats =
            Query<css::util::XNumberFormatsSupplier>(document, "XNumberFormatsSupplier")
                ->getNumberFormats();
        const css::lang::Locale dutch(OUString("nl"), OUString("NL"), OUString());
        const OUString code("DD-MM-YYYY");
        // An entry the workbook already has is reused; a negative key means it has none, and only
        // then is one added.
        dateFormat = formats->queryKey(code, dutch, false);
        if (dateFormat < 0)
            dateFormat = formats->addNew(code, dutch);
        return dateFormat;
    }

    // Worksheet `sheet` (from 1); null when there is none.
    Reference<css::sheet::XSpreadsheet> Sheet(int sheet) {
        // A missing workbook is an error and throws, while a missing sheet gives null. Callers can
        // thus tell the two apart: HasSheet answers false for the second, and the others throw an
        // exception of their own.
        if (!sheetIndex.is())
            throw SupportError{spreadsheet_code::Failed, u"no workbook"};
        if (sheet < 1)
            return {};
        // The upper end is left to getByIndex and its exception, which saves asking for the count
        // in a call of its own. Sheet 1 is index 0.
        try {
            Reference<css::sheet::XSpreadsheet> result(sheetIndex->getByIndex(sheet - 1),
                                                       UNO_QUERY);
            return result;
        } catch (const css::lang::IndexOutOfBoundsException&) {
            return {};
        }
    }
};

namespace {

// Runs `call`, turning what it throws into `failure`. True when it returned normally.
template <class Call> bool Guarded(SpreadsheetFailure& failure, Call&& call) {
    // Cleared before every call, so after a success the failure is empty, and what an earlier
    // operation left there is gone. A caller who needs that must read it before the next
    // operation.
    failure = SpreadsheetFailure{};
    try {
        call();
        return true;
    } catch (const css::lang::DisposedException& e) {
        // DisposedException is a RuntimeException, which is an Exception, so the handlers must
        // stand in this order. The code Disconnected set here is what WriteBlock, WriteCells and
        // Terminate look for to recognise a lost link.
        failure = {SpreadsheetFailureKind::Automation, spreadsheet_code::Disconnected,
                   FromOUString(e.Message), u"com.sun.star.lang.DisposedException"};
    } catch (const uno::RuntimeException& e) {
        // The handler sees the exception through its base class, so the name of its real type is
        // asked for separately, while it is still being handled.
        failure = {SpreadsheetFailureKind::Automation, spreadsheet_code::Failed,
                   FromOUString(e.Message),
                   FromOUString(uno_runtime::CaughtException().getValueTypeName())};
    } catch (const uno::Exception& e) {
        // Exceptions that are not RuntimeExceptions are the ones UNO methods declare, such as a
        // refused argument: the program answered, but said no. They are therefore kept apart from
        // the automation failures above.
        failure = {SpreadsheetFailureKind::Application, spreadsheet_code::Exception,
                   FromOUString(e.Message),
                   FromOUString(uno_runtime::CaughtException().getValueTypeName())};
    } catch (const SupportError& e) {
        failure = {SpreadsheetFailureKind::Support, e.code, e.description, u"Velmora UNO"};
    } catch (...) {
        // Also stops what is not from UNO, such as std::bad_alloc, so that the public methods
        // report by their return value.
        failure = {SpreadsheetFailureKind::Unknown, spreadsheet_code::Failed, {}, {}};
    }
    return false;
}

// A value as the spreadsheet's data array takes it: a string is stored as text without being
// read as input (a line break, CR LF included, becomes the cell's line break), a number as a
// number; an empty string leaves the cell empty (an empty Any would be an error value).
uno::Any DataOf(const CellValue& value) {
    // Numbers and dates both go in as the plain number. What makes a date of it is the number
    // format, which the caller has to set afterwards.
    if (value.kind != CellValue::Kind::Text)
        return uno::Any(value.number);
    return uno::Any(ToOUString(value.text));
}

// `format` is a key of the workbook that holds `range`, as Impl::DateFormat gives it; a key of
// another workbook would pick some other format.
void SetNumberFormat(const Reference<uno::XInterface>& range, sal_Int32 format) {
    Query<css::beans::XPropertySet>(range, "XPropertySet")
        ->setPropertyValue(OUString("NumberFormat"), uno::Any(format));
}

// "Default" is the style's name in the API, which does not change with the language of the user
// interface. Where a date format is needed too, the callers set it after the style.
void SetStandardStyle(const Reference<uno::XInterface>& range) {
    Reference<css::beans::XPropertySet> properties =
        Query<css::beans::XPropertySet>(range, "XPropertySet");
    properties->setPropertyValue(OUString("CellStyle"), uno::Any(OUString("Default")));
}

} // namespace

// Makes no connection, but m_impl exists from here on, so the methods use it without a test; what
// they test are the references in it.
CSpreadsheetApp::CSpreadsheetApp() : m_impl(std::make_unique<Impl>()) {}

// Formats still held back are lost here, so DeferFormats(false) has to come before the object
// goes.
CSpreadsheetApp::~CSpreadsheetApp() {
    // Letting go only: the program and the workbook stay as they are.
    try {
        m_impl.reset();
    } catch (...) {
    }
}

// Tells about the build, not about the machine: it is true even where no spreadsheet program is
// installed, which comes out in Start.
bool CSpreadsheetApp::IsAvailable() {
    return true;
}

// True from a successful Start until SetUserControl or Terminate. No call is made, so a program
// that has ended meanwhile is noticed only by the next operation.
bool CSpreadsheetApp::IsStarted() const {
    return m_impl->desktop.is();
}

// Connects to the program listening at the pipe, or starts one and then waits for it. Each round
// looks at the socket, tries to connect if there is one, starts the program if nobody answered and
// none was started yet, and sleeps. The rounds end with a connection, with a failure that waiting
// cannot mend, or at the deadline.
bool CSpreadsheetApp::Start(const OfficeOptions& options) {
    m_failure = SpreadsheetFailure{};
    std::u16string error;
    Reference<uno::XComponentContext> local = LocalContext(&error);
    if (!local.is()) {
        m_failure = {SpreadsheetFailureKind::Support, spreadsheet_code::Failed, error, {}};
        return false;
    }
    if (options.pipeName.empty()) {
        m_failure = {
            SpreadsheetFailureKind::Support, spreadsheet_code::Failed, u"no pipe name", {}};
        return false;
    }
    // For a pipe named "abc" this is "uno:pipe,name=abc;urp;StarOffice.ComponentContext": the way
    // to connect, the protocol, and the name of the object wanted, which is the component context
    // of the other process.
    const OUString url = OUString("uno:pipe,name=") +
                         OStringToOUString(options.pipeName.c_str(), RTL_TEXTENCODING_UTF8) +
                         ";urp;StarOffice.ComponentContext";
    // One deadline for all rounds, the program's start included, on a clock that does not jump
    // when the system time is set. It is tested after a round, so even a timeout of 0 gets one
    // look at the pipe and one try.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeoutMilliseconds);
    bool started = false;
    while (true) {
        // Only a socket of this user's own is spoken to: whatever else sits at the pipe's
        // name in the shared folder (another user's socket, a link) would receive the bridge.
        bool exists = false;
        // Three cases come out of this: a socket of this user's goes on to the connection,
        // something else at that name ends the start here, and nothing there leads to starting the
        // program. It is asked in each round, since the socket may appear between two of them.
        if (!OfficePipeIsOwn(options.pipeName, &exists) && exists) {
            m_failure = {SpreadsheetFailureKind::Support,
                         spreadsheet_code::Failed,
                         u"the spreadsheet program's pipe is not a socket of this user",
                         {}};
            return false;
        }
        // Without a socket there is nothing to connect to, so the round goes straight on to
        // starting the program or waiting.
        bool noAnswer = !exists;
        bool linkLost = false;
        // `connected` only means that nothing failed for good: it is also true when no try was
        // made, or when the try ended in noAnswer or linkLost. Those two are caught inside the
        // call, so Guarded does not report them as failures.
        const bool connected = noAnswer || Guarded(m_failure, [&] {
                                   Reference<css::bridge::XUnoUrlResolver> resolver =
                                       css::bridge::UnoUrlResolver::create(local);
                                   try {
                                       // The resolver belongs to the local environment; what it
                                       // returns stands for an object in the other process. If
                                       // that is not a component context, the query throws and
                                       // Start gives up.
                                       Reference<uno::XInterface> remote = resolver->resolve(url);
                                       m_impl->remote.set(remote, UNO_QUERY_THROW);
                                       m_impl->desktop =
                                           css::frame::Desktop::create(m_impl->remote);
                                   } catch (const css::connection::NoConnectException&) {
                                       // A socket file can be there with nobody listening, for
                                       // example one left by a program that ended. That counts
                                       // like no socket at all, so a program is started.
                                       noAnswer = true;
                                   } catch (const css::lang::DisposedException&) {
                                       // The program took down a link of an earlier connection
                                       // while this one was being made; a new try gets a link of
                                       // its own.
                                       linkLost = true;
                                   }
                               });
        // m_failure is empty here, as Guarded cleared it and nothing failed.
        if (connected && !noAnswer && !linkLost)
            return true;
        if (!connected)
            return false; // something answered, but not as the program does
        // At most one program is started per call; later rounds only wait for it. A lost link does
        // not lead here, since it shows that a program is running.
        if (noAnswer && !started) {
            const std::string program = FindOfficeProgram(options.program);
            // Stays as the reason when no program was found, because StartOfficeProgram is then
            // not called; otherwise that function puts its own reason in.
            std::string why = "not found";
            if (program.empty() ||
                !StartOfficeProgram(OfficeStartArguments(program, options), &why)) {
                m_failure = {SpreadsheetFailureKind::Support,
                             spreadsheet_code::Failed,
                             u"cannot start the spreadsheet program: " +
                                 std::u16string(why.begin(), why.end()),
                             {}};
                return false;
            }
            started = true;
        }
        // The program is not stopped when the time runs out. If it becomes ready later, another
        // Start with the same pipe name can still connect to it.
        if (std::chrono::steady_clock::now() >= deadline) {
            m_failure = {SpreadsheetFailureKind::Automation,
                         spreadsheet_code::Failed,
                         u"the spreadsheet program does not answer",
                         {}};
            return false;
        }
        // Waiting for the socket to appear costs only a look at the folder: often, so that
        // the first export does not wait longer than the program takes to start.
        std::this_thread::sleep_for(std::chrono::milliseconds(exists ? 100 : 10));
    }
}

// Turns the path into a file URL, loads it in a new frame and makes it the current workbook. Take
// comes last, so when the file cannot be loaded, or does not hold a spreadsheet, the workbook held
// before stays current.
bool CSpreadsheetApp::OpenWorkbook(const std::string& path) {
    return Guarded(m_failure, [&] {
        if (!m_impl->desktop.is())
            throw SupportError{spreadsheet_code::Failed, u"not started"};
        OUString fileUrl;
        const OUString systemPath = OStringToOUString(path.c_str(), RTL_TEXTENCODING_UTF8);
        // The loader takes URLs, not system paths; the conversion also escapes characters such as
        // spaces.
        if (osl::FileBase::getFileURLFromSystemPath(systemPath, fileUrl) != osl::FileBase::E_None)
            throw css::lang::IllegalArgumentException(OUString("not a file path: ") + systemPath,
                                                      {}, 0);
        // The file itself, also when it holds a template, so that saving goes back to it.
        uno::Sequence<css::beans::PropertyValue> arguments(3);
        auto* argument = arguments.getArray();
        // Read when the workbook is loaded: changing m_visible afterwards does not show or hide a
        // workbook that is already open.
        argument[0].Name = OUString("Hidden");
        argument[0].Value <<= !m_visible;
        // Keeps the file out of the program's list of recently used documents.
        argument[1].Name = OUString("PickListEntry");
        argument[1].Value <<= false;
        argument[2].Name = OUString("AsTemplate");
        argument[2].Value <<= false;
        Reference<css::frame::XComponentLoader> loader =
            Query<css::frame::XComponentLoader>(m_impl->desktop, "XComponentLoader");
        Reference<css::lang::XComponent> component =
            loader->loadComponentFromURL(fileUrl, OUString("_blank"), 0, arguments);
        // The loader can answer a file it cannot open with null instead of an exception, so null
        // is turned into a failure that names the path.
        if (!component.is())
            throw css::lang::IllegalArgumentException(OUString("cannot open ") + systemPath, {}, 0);
        m_impl->Take(Query<css::sheet::XSpreadsheetDocument>(component, "XSpreadsheetDocument"));
    });
}

// `count` is written only on success, which goes for the results of the other reading methods too.
bool CSpreadsheetApp::GetSheetCount(int* count) {
    return Guarded(m_failure, [&] {
        if (!m_impl->sheetIndex.is())
            throw SupportError{spreadsheet_code::Failed, u"no workbook"};
        *count = m_impl->sheetIndex->getCount();
    });
}

// False has two meanings: the sheet is not there, with m_failure empty, or the question itself
// failed, with m_failure set.
bool CSpreadsheetApp::HasSheet(int sheet) {
    bool found = false;
    return Guarded(m_failure, [&] { found = m_impl->Sheet(sheet).is(); }) && found;
}

bool CSpreadsheetApp::GetSheetName(int sheet, std::u16string* name) {
    return Guarded(m_failure, [&] {
        Reference<css::sheet::XSpreadsheet> worksheet = m_impl->Sheet(sheet);
        if (!worksheet.is())
            throw css::lang::IndexOutOfBoundsException(OUString("no such sheet"), {});
        *name = FromOUString(Query<css::container::XNamed>(worksheet, "XNamed")->getName());
    });
}

// The size of the whole grid, used or not, which is the same for every sheet of a workbook; the
// first one is asked because a workbook has at least one.
bool CSpreadsheetApp::GetSheetLimits(int* columns, int* rows) {
    return Guarded(m_failure, [&] {
        Reference<css::sheet::XSpreadsheet> worksheet = m_impl->Sheet(1);
        if (!worksheet.is())
            throw css::lang::IndexOutOfBoundsException(OUString("no sheet"), {});
        Reference<css::table::XColumnRowRange> range =
            Query<css::table::XColumnRowRange>(worksheet, "XColumnRowRange");
        *columns = range->getColumns()->getCount();
        *rows = range->getRows()->getCount();
    });
}

namespace {

// The program's own way of naming a new sheet: "Sheet" and the first free number from `count`
// + 1, which is free unless the workbook's own names took it.
OUString FreeSheetName(const Reference<css::sheet::XSpreadsheets>& sheets, sal_Int32 count) {
    // Each try is a call to the program, so the search starts where a free name is likely. With 3
    // sheets it tries "Sheet4" first; if one of them bears that name already, the result is
    // "Sheet5". It ends because the workbook has finitely many names.
    for (sal_Int32 n = count + 1;; ++n) {
        OUString name = OUString("Sheet") + OUString::number(n);
        if (!sheets->hasByName(name))
            return name;
    }
}

// Names a sheet just added; a refused name leaves the default one.
void NameAddedSheet(const Reference<uno::XInterface>& added, const std::u16string& name) {
    // RuntimeException is an Exception too, so it must be caught first and passed on: a lost link
    // has to reach Guarded, while a name that is merely refused is let go.
    try {
        Query<css::container::XNamed>(added, "XNamed")->setName(ToOUString(name));
    } catch (const uno::RuntimeException&) {
        throw;
    } catch (const uno::Exception&) {
    }
}

} // namespace

// Adds the sheet under a free name first and renames it afterwards, so that a refused `name` does
// not prevent the sheet itself.
bool CSpreadsheetApp::AddSheetAfter(int after, const std::u16string& name) {
    return Guarded(m_failure, [&] {
        if (!m_impl->sheetIndex.is())
            throw SupportError{spreadsheet_code::Failed, u"no workbook"};
        const sal_Int32 count = m_impl->sheetIndex->getCount();
        // `after` equal to the count adds at the end; 0, meaning before the first sheet, is not
        // accepted.
        if (after < 1 || after > count)
            throw css::lang::IndexOutOfBoundsException(OUString("no such sheet"), {});
        // `after` counts from 1 and the position from 0, so the same number means the place right
        // behind: after sheet 2, position 2 makes the new sheet number 3, which is `after` + 1
        // below.
        m_impl->sheets->insertNewByName(FreeSheetName(m_impl->sheets, count),
                                        static_cast<sal_Int16>(after));
        NameAddedSheet(Reference<uno::XInterface>(m_impl->Sheet(after + 1), UNO_QUERY), name);
    });
}

// The copy ends up right behind sheet `after`, as in AddSheetAfter, and `source` may lie on either
// side of it.
bool CSpreadsheetApp::CopySheetAfter(int source, int after, const std::u16string& name) {
    return Guarded(m_failure, [&] {
        if (!m_impl->sheetIndex.is())
            throw SupportError{spreadsheet_code::Failed, u"no workbook"};
        const sal_Int32 count = m_impl->sheetIndex->getCount();
        // Checked here so that Sheet(source) below cannot be null.
        if (after < 1 || after > count || source < 1 || source > count)
            throw css::lang::IndexOutOfBoundsException(OUString("no such sheet"), {});
        // copyByName finds its source by name, so the number is turned into one.
        const OUString sourceName =
            Query<css::container::XNamed>(m_impl->Sheet(source), "XNamed")->getName();
        // Copied under its name at once: each naming compares the name with every sheet's, so
        // a second one would cost as much again in a workbook of many sheets.
        try {
            m_impl->sheets->copyByName(sourceName, ToOUString(name), static_cast<sal_Int16>(after));
        } catch (const css::lang::DisposedException&) {
            // With the link gone no question can be asked any more. The clause must stand before
            // the next one, which would catch this exception as well.
            throw;
        } catch (const uno::RuntimeException&) {
            // A refused name still leaves the copy, under a name derived from the source's:
            // it takes the default name instead, as an added sheet would have.
            if (m_impl->sheetIndex->getCount() != count + 1)
                throw;
            // Reached only when there is one sheet more than before, so the copy exists at `after`
            // + 1. `count` is still the number before the copy: with 3 sheets then, the first name
            // tried is "Sheet4".
            NameAddedSheet(Reference<uno::XInterface>(m_impl->Sheet(after + 1), UNO_QUERY),
                           FromOUString(FreeSheetName(m_impl->sheets, count)));
        }
    });
}

// `sheet` counts from 1, but `column` and `row` from 0. Style and date format are set at once
// here, even while DeferFormats holds those of whole areas back.
bool CSpreadsheetApp::WriteCell(int sheet, int column, int row, const CellValue& value) {
    return Guarded(m_failure, [&] {
        Reference<css::sheet::XSpreadsheet> worksheet = m_impl->Sheet(sheet);
        if (!worksheet.is())
            throw css::lang::IndexOutOfBoundsException(OUString("no such sheet"), {});
        Reference<css::table::XCell> cell = worksheet->getCellByPosition(column, row);
        // The style goes on first and the date's format after it, so that the format set on the
        // cell itself has the last word.
        SetStandardStyle(cell);
        switch (value.kind) {
        case CellValue::Kind::Text:
            // Set as the cell's string, never read as input.
            Query<css::text::XTextRange>(cell, "XTextRange")->setString(ToOUString(value.text));
            break;
        case CellValue::Kind::Number:
            cell->setValue(value.number);
            break;
        case CellValue::Kind::Date:
            // A date is stored as a plain number; without the format in the next step the cell
            // would show that number.
            cell->setValue(value.number);
            SetNumberFormat(cell, m_impl->DateFormat());
            break;
        }
    });
}

namespace {

using RangeAddresses = std::vector<css::table::CellRangeAddress>;

// The rectangles of one worksheet as range addresses, added to `addresses`.
void AddAddresses(int sheet, const std::vector<CellBlock>& areas, RangeAddresses* addresses) {
    // Range addresses count sheets from 0 and include their last column and row. An area at column
    // 2, row 5 with 3 columns and 1 row on sheet 1 becomes sheet 0, columns 2 to 4, rows 5 to 5.
    for (const CellBlock& area : areas)
        addresses->emplace_back(static_cast<sal_Int16>(sheet - 1), area.column, area.row,
                                area.column + area.columns - 1, area.row + area.rows - 1);
}

// A set of rectangles, of one worksheet or of several, as one range object, so that a property
// is set on all of them in one call.
Reference<css::beans::XPropertySet>
RangesOf(const Reference<css::lang::XMultiServiceFactory>& factory,
         const RangeAddresses& addresses) {
    // The new collection is empty and belongs to the workbook of `factory`; the addresses then say
    // which cells it stands for, so they must be addresses of that same workbook.
    Reference<css::sheet::XSheetCellRangeContainer> ranges(
        factory->createInstance(OUString("com.sun.star.sheet.SheetCellRanges")), UNO_QUERY);
    if (!ranges.is())
        throw SupportError{spreadsheet_code::NoInterface,
                           u"missing interface: XSheetCellRangeContainer"};
    // The false asks the program not to merge the rectangles; the callers have joined the cells
    // into blocks already.
    ranges->addRangeAddresses(uno::Sequence<css::table::CellRangeAddress>(
                                  addresses.data(), static_cast<sal_Int32>(addresses.size())),
                              false);
    return Query<css::beans::XPropertySet>(ranges, "XPropertySet");
}

} // namespace

// Writes the rectangle `box` in one go. `present` and box.values must have an entry for each of
// its cells, row by row, and `areas` must cover exactly the cells that are present. It throws
// instead of returning a result, so it has to be called within Guarded, as WriteBlock and
// WriteCells do.
void CSpreadsheetApp::WriteArea(int sheet, const CellBlock& box, const std::vector<bool>& present,
                                const std::vector<CellBlock>& areas) {
    Reference<css::sheet::XSpreadsheet> worksheet = m_impl->Sheet(sheet);
    if (!worksheet.is())
        throw css::lang::IndexOutOfBoundsException(OUString("no such sheet"), {});
    Reference<css::table::XCellRange> range = worksheet->getCellRangeByPosition(
        box.column, box.row, box.column + box.columns - 1, box.row + box.rows - 1);
    // All values in one call, then the standard style on the cells written (not on the empty
    // ones between them) and the dates' format: with the style put on first, every cell's
    // write would take longer.
    uno::Sequence<uno::Sequence<uno::Any>> data(box.rows);
    // Positions only, with empty values: they serve to find the rectangles that get the date
    // format.
    std::vector<SheetCell> dates;
    auto* rows = data.getArray();
    for (int r = 0; r < box.rows; ++r) {
        // The array must have exactly the shape of the range, or setDataArray refuses it, so every
        // row gets the full width, gaps included.
        rows[r].realloc(box.columns);
        auto* cells = rows[r].getArray();
        for (int c = 0; c < box.columns; ++c) {
            // Row by row: in a box of 4 columns, row 2 and column 1 are entry 9. The cast comes
            // first so that the product is not computed as an int.
            const std::size_t at = static_cast<std::size_t>(r) * box.columns + c;
            // A gap (empty in the workbook, as the caller made sure) stays empty.
            cells[c] = present[at] ? DataOf(box.values[at]) : uno::Any(OUString());
            if (!present[at])
                continue;
            if (box.values[at].kind == CellValue::Kind::Date)
                dates.push_back({box.column + c, box.row + r, {}});
        }
    }
    Query<css::sheet::XCellRangeData>(range, "XCellRangeData")->setDataArray(data);
    // The dates' format in one call for all of them, their cells joined into rectangles (a
    // date column below one another is one).
    if (m_impl->deferFormats) {
        // The values are in the workbook by now, so an area that was refused adds nothing to the
        // lists. DeferFormats(false) sets the formats later.
        AddAddresses(sheet, areas, &m_impl->pendingStyle);
        AddAddresses(sheet, GroupIntoBlocks(std::move(dates)), &m_impl->pendingDates);
        return;
    }
    // A single area is the box itself, so the range at hand will do. Several areas need a
    // collection that leaves out the gaps, whose cells keep the style they have.
    if (areas.size() == 1) {
        SetStandardStyle(range);
    } else {
        RangeAddresses styled;
        AddAddresses(sheet, areas, &styled);
        RangesOf(m_impl->factory, styled)
            ->setPropertyValue(OUString("CellStyle"), uno::Any(OUString("Default")));
    }
    // Comes after the style, as in WriteCell. Without dates no collection is made and the date
    // format is not looked up.
    if (!dates.empty()) {
        RangeAddresses dated;
        AddAddresses(sheet, GroupIntoBlocks(std::move(dates)), &dated);
        RangesOf(m_impl->factory, dated)
            ->setPropertyValue(OUString("NumberFormat"), uno::Any(m_impl->DateFormat()));
    }
}

// With true, WriteArea notes its areas instead of formatting them; with false, all noted areas are
// formatted in at most two property calls, however many blocks were written. Both calls must
// enclose work on one workbook, because Take drops the lists.
bool CSpreadsheetApp::DeferFormats(bool defer) {
    if (defer) {
        m_impl->deferFormats = true;
        return true;
    }
    m_impl->deferFormats = false;
    // Taken out of the state before anything can fail: if formatting fails, the areas are not
    // tried again, and the next time of holding back starts with empty lists.
    RangeAddresses styled = std::move(m_impl->pendingStyle);
    RangeAddresses dated = std::move(m_impl->pendingDates);
    m_impl->pendingStyle.clear();
    m_impl->pendingDates.clear();
    return Guarded(m_failure, [&] {
        // An empty list is skipped, so ending without any writes makes no call and succeeds.
        if (!styled.empty())
            RangesOf(m_impl->factory, styled)
                ->setPropertyValue(OUString("CellStyle"), uno::Any(OUString("Default")));
        if (!dated.empty())
            RangesOf(m_impl->factory, dated)
                ->setPropertyValue(OUString("NumberFormat"), uno::Any(m_impl->DateFormat()));
    });
}

namespace {

// A rectangle of at least one cell with a value for each of its cells, row by row.
bool HoldsEveryCell(const CellBlock& block) {
    // The sizes are tested first, because a negative one would turn into a huge number in the
    // cast. A block of 3 columns and 2 rows needs 6 values.
    return block.columns >= 1 && block.rows >= 1 &&
           block.values.size() == static_cast<std::size_t>(block.columns) * block.rows;
}

} // namespace

// Values only: cells keep their style and number format, so a date appears as a date only where
// the cell already has such a format. An ill-formed block gives false without a call and leaves
// m_failure as it was.
bool CSpreadsheetApp::PutValues(int sheet, const CellBlock& block) {
    if (!HoldsEveryCell(block))
        return false;
    return Guarded(m_failure, [&] {
        Reference<css::sheet::XSpreadsheet> worksheet = m_impl->Sheet(sheet);
        if (!worksheet.is())
            throw css::lang::IndexOutOfBoundsException(OUString("no such sheet"), {});
        Reference<css::table::XCellRange> range = worksheet->getCellRangeByPosition(
            block.column, block.row, block.column + block.columns - 1, block.row + block.rows - 1);
        // One row sequence per row of the block, each as wide as the block, since the array must
        // match the range's shape.
        uno::Sequence<uno::Sequence<uno::Any>> data(block.rows);
        auto* rows = data.getArray();
        for (int r = 0; r < block.rows; ++r) {
            rows[r].realloc(block.columns);
            for (int c = 0; c < block.columns; ++c)
                rows[r].getArray()[c] =
                    DataOf(block.values[static_cast<std::size_t>(r) * block.columns + c]);
        }
        Query<css::sheet::XCellRangeData>(range, "XCellRangeData")->setDataArray(data);
    });
}

// Tries the block as a whole, which takes few calls, and falls back to WriteCell for each cell.
// The fallback writes every cell again, which does no harm where the first try got some of its
// work done.
bool CSpreadsheetApp::WriteBlock(int sheet, const CellBlock& block) {
    if (!HoldsEveryCell(block))
        return false;
    const std::vector<bool> present(block.values.size(), true);
    const bool written = Guarded(m_failure, [&] { WriteArea(sheet, block, present, {block}); });
    // After a lost link each single cell would fail as well, so the fallback is not tried.
    if (written || m_failure.code == spreadsheet_code::Disconnected)
        return written;
    // Refused as a whole: cell by cell, so that only the refused cells are lost.
    bool all = true;
    // WriteCell stands before `all` in the condition, so it is called for every cell even after
    // one has failed.
    for (int r = 0; r < block.rows; ++r)
        for (int c = 0; c < block.columns; ++c)
            all = WriteCell(sheet, block.column + c, block.row + r,
                            block.values[static_cast<std::size_t>(r) * block.columns + c]) &&
                  all;
    return all;
}

// Asks the program once for the rectangles that have content and marks them in `filled`, which has
// one flag per cell of `box`, row by row, like the `present` of WriteArea.
bool CSpreadsheetApp::FilledCells(int sheet, const CellBlock& box, std::vector<bool>* filled) {
    return Guarded(m_failure, [&] {
        Reference<css::sheet::XSpreadsheet> worksheet = m_impl->Sheet(sheet);
        if (!worksheet.is())
            throw css::lang::IndexOutOfBoundsException(OUString("no such sheet"), {});
        Reference<css::table::XCellRange> range = worksheet->getCellRangeByPosition(
            box.column, box.row, box.column + box.columns - 1, box.row + box.rows - 1);
        // What writing a block clears: values, texts, formulas and comments.
        namespace flags = css::sheet::CellFlags;
        // Formatting alone is not in the set, so a cell that is merely coloured counts as empty.
        const sal_Int16 content =
            flags::VALUE | flags::DATETIME | flags::STRING | flags::ANNOTATION | flags::FORMULA;
        const uno::Sequence<css::table::CellRangeAddress> ranges =
            Query<css::sheet::XCellRangesQuery>(range, "XCellRangesQuery")
                ->queryContentCells(content)
                ->getRangeAddresses();
        // Sized only once the answer is there; when the call fails, the caller's vector is
        // unchanged.
        filled->assign(static_cast<std::size_t>(box.columns) * box.rows, false);
        // Each rectangle is cut to the box, so the index stays within the vector. For a box at
        // column 2, row 10 with 3 columns, the cell at column 3, row 11 is entry 1 * 3 + 1 = 4.
        for (const css::table::CellRangeAddress& r : ranges)
            for (sal_Int32 row = std::max(r.StartRow, sal_Int32(box.row));
                 row <= std::min(r.EndRow, sal_Int32(box.row + box.rows - 1)); ++row)
                for (sal_Int32 column = std::max(r.StartColumn, sal_Int32(box.column));
                     column <= std::min(r.EndColumn, sal_Int32(box.column + box.columns - 1));
                     ++column)
                    (*filled)[static_cast<std::size_t>(row - box.row) * box.columns +
                              (column - box.column)] = true;
    });
}

// Writes cells in any order and pattern by one of two ways: the whole rectangle around them in one
// call when that does not overwrite anything else, or one WriteBlock for each rectangle the cells
// form. The list is taken by value because the values are moved out of it.
bool CSpreadsheetApp::WriteCells(int sheet, std::vector<SheetCell> cells) {
    // The code below starts from the first cell, so an empty list must end here; it counts as
    // done.
    if (cells.empty())
        return true;
    int left = cells[0].column, right = left, top = cells[0].row, bottom = top;
    for (const SheetCell& cell : cells) {
        left = std::min(left, cell.column);
        right = std::max(right, cell.column);
        top = std::min(top, cell.row);
        bottom = std::max(bottom, cell.row);
    }
    // The smallest rectangle around all cells: from column 1, row 2 and column 3, row 5 it starts
    // at column 1, row 2 and has 3 columns and 4 rows.
    CellBlock box{left, top, right - left + 1, bottom - top + 1, {}};
    const std::size_t area = static_cast<std::size_t>(box.columns) * box.rows;
    // The rectangles of the cells' positions only: the values are not copied for them.
    const std::vector<CellBlock> areas = GroupIntoBlocks([&] {
        std::vector<SheetCell> positions;
        positions.reserve(cells.size());
        for (const SheetCell& cell : cells)
            positions.push_back({cell.column, cell.row, {}});
        return positions;
    }());
    // Cells with gaps between them (rows of different lengths, say) go in one call for the
    // rectangle around them when that is not much larger and its gaps are empty in the
    // workbook: writing nothing into an empty cell leaves it as it was.
    constexpr std::size_t kMaxArea = 4u * 1024 * 1024;
    // One area has no gaps and goes to WriteBlock directly. Otherwise 10 cells may lie in a
    // rectangle of up to 40; beyond that, or beyond kMaxArea, building and sending the empty
    // entries is not worth it.
    if (areas.size() > 1 && area <= 4 * cells.size() && area <= kMaxArea) {
        std::vector<bool> filled;
        // If the question fails, `cells` has not been touched yet and the way by blocks below is
        // taken.
        if (FilledCells(sheet, box, &filled)) {
            std::vector<bool> present(area, false);
            box.values.assign(area, CellValue());
            for (SheetCell& cell : cells) {
                const std::size_t at =
                    static_cast<std::size_t>(cell.row - top) * box.columns + (cell.column - left);
                // When two cells name the same position, the later one in the list overwrites the
                // value of the earlier.
                present[at] = true;
                box.values[at] = std::move(cell.value);
            }
            // One gap with content is enough to give up the single call, since the empty entry
            // sent for it would clear that cell. The blocks below do not touch gaps.
            bool gapsEmpty = true;
            for (std::size_t at = 0; at < area && gapsEmpty; ++at)
                gapsEmpty = present[at] || !filled[at];
            if (gapsEmpty && Guarded(m_failure, [&] { WriteArea(sheet, box, present, areas); }))
                return true;
            // When the gaps were not empty, m_failure is still the empty one from the successful
            // FilledCells, so this test lets the code go on to the blocks.
            if (m_failure.code == spreadsheet_code::Disconnected)
                return false;
            // Put the values back for the blocks below.
            cells.clear();
            // Undoes the index made above: with 3 columns, entry 7 is column `left` + 1 and row
            // `top` + 2. Positions that were named twice come back once.
            for (std::size_t at = 0; at < area; ++at)
                if (present[at])
                    cells.push_back({left + static_cast<int>(at % box.columns),
                                     top + static_cast<int>(at / box.columns),
                                     std::move(box.values[at])});
        }
    }
    bool all = true;
    // Every block is tried, also after one has failed; the result is true only when all went in.
    for (const CellBlock& block : GroupIntoBlocks(std::move(cells)))
        all = WriteBlock(sheet, block) && all;
    return all;
}

// Hands the program over to the user: raises the workbook's window if it is to be seen, then drops
// all references. Formats held back must be set before this with DeferFormats(false), since
// letting go drops them.
bool CSpreadsheetApp::SetUserControl() {
    const bool done = Guarded(m_failure, [&] {
        if (!m_impl->desktop.is())
            throw SupportError{spreadsheet_code::Failed, u"not started"};
        if (m_impl->document.is() && m_visible) {
            Reference<css::frame::XModel> model =
                Query<css::frame::XModel>(m_impl->document, "XModel");
            Reference<css::frame::XController> controller = model->getCurrentController();
            // A document can be without a view, and then there is no window to raise; that is not
            // a failure.
            if (controller.is()) {
                Reference<css::awt::XTopWindow> top(controller->getFrame()->getContainerWindow(),
                                                    UNO_QUERY);
                if (top.is())
                    top->toFront();
            }
        }
    });
    // Let go of everything; what the program holds stays open.
    m_impl->Take(nullptr);
    // Done even when raising the window failed, so the app counts as not started afterwards and
    // needs a new Start.
    m_impl->desktop.clear();
    m_impl->remote.clear();
    return done;
}

// Collects everything in a local result and hands it over at the end, so a failure half-way leaves
// the caller's reading as it was. Each property is a call over the bridge; for many cells
// ReadFormulas is the cheaper way.
bool CSpreadsheetApp::ReadCell(int sheet, int column, int row, CellReading* reading) {
    return Guarded(m_failure, [&] {
        Reference<css::sheet::XSpreadsheet> worksheet = m_impl->Sheet(sheet);
        if (!worksheet.is())
            throw css::lang::IndexOutOfBoundsException(OUString("no such sheet"), {});
        Reference<css::table::XCell> cell = worksheet->getCellByPosition(column, row);
        CellReading result;
        // The type is that of the content, not of its display: a formula counts as a formula
        // whatever its result is, and a date counts as a number until the format is looked at
        // below.
        switch (cell->getType()) {
        case css::table::CellContentType_EMPTY:
            result.kind = CellReading::Kind::Empty;
            break;
        case css::table::CellContentType_VALUE:
            result.kind = CellReading::Kind::Number;
            break;
        case css::table::CellContentType_TEXT:
            result.kind = CellReading::Kind::Text;
            break;
        default:
            result.kind = CellReading::Kind::Formula;
            break;
        }
        // For a formula this is its computed result, while `text` next takes the formula as
        // entered and `shown` the text as the cell displays it.
        result.value = cell->getValue();
        result.text = FromOUString(cell->getFormula());
        result.shown = FromOUString(Query<css::text::XTextRange>(cell, "XTextRange")->getString());
        Reference<css::beans::XPropertySet> properties =
            Query<css::beans::XPropertySet>(cell, "XPropertySet");
        OUString style;
        properties->getPropertyValue(OUString("CellStyle")) >>= style;
        result.style = FromOUString(style);
        // Extracting from an Any leaves the variable alone when the types do not fit, so it needs
        // a value beforehand.
        sal_Int32 format = 0;
        properties->getPropertyValue(OUString("NumberFormat")) >>= format;
        Reference<css::util::XNumberFormats> formats =
            Query<css::util::XNumberFormatsSupplier>(m_impl->document, "XNumberFormatsSupplier")
                ->getNumberFormats();
        sal_Int16 type = 0;
        formats->getByKey(format)->getPropertyValue(OUString("Type")) >>= type;
        // The type is a set of bits: a format with date and time has the date bit along with
        // others, so the bit is tested and not the whole value. A formula with a date format does
        // not count as a date here.
        result.isDate =
            result.kind == CellReading::Kind::Number && (type & css::util::NumberFormat::DATE) != 0;
        *reading = std::move(result);
    });
}

// One call for the whole area, the result flattened row by row: the cell at column c and row r of
// the area is entry r * area.columns + c. An empty cell gives an empty string.
bool CSpreadsheetApp::ReadFormulas(int sheet, const CellBlock& area,
                                   std::vector<std::u16string>* formulas) {
    return Guarded(m_failure, [&] {
        Reference<css::sheet::XSpreadsheet> worksheet = m_impl->Sheet(sheet);
        if (!worksheet.is())
            throw css::lang::IndexOutOfBoundsException(OUString("no such sheet"), {});
        Reference<css::table::XCellRange> range = worksheet->getCellRangeByPosition(
            area.column, area.row, area.column + area.columns - 1, area.row + area.rows - 1);
        const uno::Sequence<uno::Sequence<OUString>> rows =
            Query<css::sheet::XCellRangeFormula>(range, "XCellRangeFormula")->getFormulaArray();
        // Emptied only after the answer has come, so a failed call leaves the former content.
        formulas->clear();
        for (const auto& row : rows)
            for (const OUString& cell : row)
                formulas->push_back(FromOUString(cell));
    });
}

namespace {

// Turns the null that Sheet gives for a missing sheet into an exception, so that the result can be
// used at once within Guarded.
Reference<css::table::XCell> CellOf(const Reference<css::sheet::XSpreadsheet>& worksheet,
                                    int column, int row) {
    if (!worksheet.is())
        throw css::lang::IndexOutOfBoundsException(OUString("no such sheet"), {});
    return worksheet->getCellByPosition(column, row);
}

} // namespace

// Unlike WriteCell, the text is read as input: with a leading "=" it becomes a formula, and text
// that looks like a number becomes a number. Style and number format are not set.
bool CSpreadsheetApp::WriteFormula(int sheet, int column, int row, const std::u16string& formula) {
    return Guarded(m_failure, [&] {
        CellOf(m_impl->Sheet(sheet), column, row)->setFormula(ToOUString(formula));
    });
}

bool CSpreadsheetApp::SetBottomBorder(int sheet, int column, int row) {
    return Guarded(m_failure, [&] {
        css::table::BorderLine2 line;
        // Widths are in hundredths of a millimetre, so 26 is 0.26 mm. Both fields are filled, as
        // HasBottomBorder accepts either of them as the sign of a border.
        line.OuterLineWidth = 26;
        line.LineWidth = 26;
        Query<css::beans::XPropertySet>(CellOf(m_impl->Sheet(sheet), column, row), "XPropertySet")
            ->setPropertyValue(OUString("BottomBorder"), uno::Any(line));
    });
}

bool CSpreadsheetApp::HasBottomBorder(int sheet, int column, int row, bool* border) {
    return Guarded(m_failure, [&] {
        // Starts with all widths 0, so a cell without a border, or a value that does not fit the
        // type, comes out as no border.
        css::table::BorderLine2 line;
        Query<css::beans::XPropertySet>(CellOf(m_impl->Sheet(sheet), column, row), "XPropertySet")
            ->getPropertyValue(OUString("BottomBorder")) >>= line;
        *border = line.OuterLineWidth > 0 || line.LineWidth > 0;
    });
}

bool CSpreadsheetApp::ShowSheet(int sheet) {
    return Guarded(m_failure, [&] {
        Reference<css::sheet::XSpreadsheet> worksheet = m_impl->Sheet(sheet);
        if (!worksheet.is())
            throw css::lang::IndexOutOfBoundsException(OUString("no such sheet"), {});
        Reference<css::frame::XController> controller =
            Query<css::frame::XModel>(m_impl->document, "XModel")->getCurrentController();
        // Query also covers the case of a document without a view: the controller is then null and
        // the call fails with NoInterface.
        Query<css::sheet::XSpreadsheetView>(controller, "XSpreadsheetView")
            ->setActiveSheet(worksheet);
    });
}

// Makes a workbook current that is already open in the program, without loading it again. It is
// found by its URL, and when it is not open, the workbook held before stays current.
bool CSpreadsheetApp::AttachWorkbook(const std::string& path) {
    return Guarded(m_failure, [&] {
        if (!m_impl->desktop.is())
            throw SupportError{spreadsheet_code::Failed, u"not started"};
        OUString fileUrl;
        osl::FileBase::getFileURLFromSystemPath(
            OStringToOUString(path.c_str(), RTL_TEXTENCODING_UTF8), fileUrl);
        Reference<css::container::XEnumeration> components =
            m_impl->desktop->getComponents()->createEnumeration();
        while (components->hasMoreElements()) {
            // The desktop lists all kinds of components, text documents among them, so both
            // references may be null and are tested instead of demanded by Query.
            Reference<css::frame::XModel> model(components->nextElement(), UNO_QUERY);
            Reference<css::sheet::XSpreadsheetDocument> document(model, UNO_QUERY);
            // The URLs are compared as text, so the path must be spelled as it was when the
            // workbook was opened; another path to the same file, by a link for example, does not
            // match.
            if (model.is() && document.is() && model->getURL() == fileUrl) {
                m_impl->Take(document);
                return;
            }
        }
        throw css::lang::IllegalArgumentException(OUString("not open: ") + fileUrl, {}, 0);
    });
}

// Opens an empty workbook from the program's own factory URL, in a new frame like OpenWorkbook and
// with the same rule for visibility. It becomes the current one only once it is loaded.
bool CSpreadsheetApp::NewWorkbook() {
    return Guarded(m_failure, [&] {
        if (!m_impl->desktop.is())
            throw SupportError{spreadsheet_code::Failed, u"not started"};
        uno::Sequence<css::beans::PropertyValue> arguments(1);
        arguments.getArray()[0].Name = OUString("Hidden");
        arguments.getArray()[0].Value <<= !m_visible;
        Reference<css::lang::XComponent> component =
            Query<css::frame::XComponentLoader>(m_impl->desktop, "XComponentLoader")
                ->loadComponentFromURL(OUString("private:factory/scalc"), OUString("_blank"), 0,
                                       arguments);
        m_impl->Take(Query<css::sheet::XSpreadsheetDocument>(component, "XSpreadsheetDocument"));
    });
}

bool CSpreadsheetApp::SaveWorkbookAs(const std::string& path) {
    return Guarded(m_failure, [&] {
        // The filter decides the format written, not the file's name, so the ending is mapped to
        // the program's internal filter name. Template endings need filters of their own.
        static const struct {
            const char* extension;
            const char* filter;
        } kFilters[] = {{".xls", "MS Excel 97"},
                        {".xlt", "MS Excel 97 Vorlage/Template"},
                        {".xlsx", "Calc MS Excel 2007 XML"},
                        {".xltx", "Calc MS Excel 2007 XML Template"},
                        {".ods", "calc8"},
                        {".ots", "calc8_template"}};
        const char* filter = "calc8";
        for (const auto& entry : kFilters) {
            const std::string extension = entry.extension;
            // Compares the end of the path with the whole ending: "report.xlsx" ends in "xlsx" and
            // so does not match ".xls", but does match ".xlsx". A path that consists of nothing
            // but an ending does not count.
            if (path.size() > extension.size() &&
                path.compare(path.size() - extension.size(), extension.size(), extension) == 0)
                filter = entry.filter;
        }
        OUString fileUrl;
        osl::FileBase::getFileURLFromSystemPath(
            OStringToOUString(path.c_str(), RTL_TEXTENCODING_UTF8), fileUrl);
        uno::Sequence<css::beans::PropertyValue> arguments(2);
        auto* argument = arguments.getArray();
        argument[0].Name = OUString("FilterName");
        argument[0].Value <<= OUString::createFromAscii(filter);
        argument[1].Name = OUString("Overwrite");
        argument[1].Value <<= true;
        // Writes a copy: the open workbook keeps its own location, so a later AttachWorkbook finds
        // it under its former path and not under this one.
        Query<css::frame::XStorable>(m_impl->document, "XStorable")->storeToURL(fileUrl, arguments);
    });
}

// Closes without saving, so changes must be stored before. Having no workbook counts as success.
bool CSpreadsheetApp::CloseWorkbook() {
    const bool done = Guarded(m_failure, [&] {
        if (!m_impl->document.is())
            return;
        Reference<css::util::XCloseable> closeable(m_impl->document, UNO_QUERY);
        // The true hands the duty to close over to whoever objects, for instance a print job still
        // running: that one then closes the document when it is done.
        if (closeable.is())
            closeable->close(true);
        else
            Query<css::lang::XComponent>(m_impl->document, "XComponent")->dispose();
    });
    // Let go of in either case: after a failed close the workbook may still be open in the
    // program, but this object no longer refers to it.
    m_impl->Take(nullptr);
    return done;
}

// Ends the whole program and not just this connection, so other workbooks open in it are affected
// too. Without a connection there is nothing to end, and the result is true.
bool CSpreadsheetApp::Terminate() {
    bool done = Guarded(m_failure, [&] {
        if (m_impl->desktop.is())
            m_impl->desktop->terminate();
    });
    // The link goes down with the program, often before its answer arrives.
    if (!done && m_failure.code == spreadsheet_code::Disconnected)
        done = true;
    m_impl->Take(nullptr);
    // Cleared whatever the outcome, so IsStarted is false from here on and a new Start is needed.
    m_impl->desktop.clear();
    m_impl->remote.clear();
    return done;
}

} // namespace velmora

#else // no UNO in this build: every start fails, so the export says the program cannot start

namespace velmora {

// Empty, but it has to be a complete type for the constructor and destructor below, which make and
// delete it.
struct CSpreadsheetApp::Impl {};

namespace {
// Gives each method below its whole body: it sets the same failure and returns false. Parameters
// meant for results are not written.
bool NotAvailable(SpreadsheetFailure& failure) {
    failure = {SpreadsheetFailureKind::Support,
               spreadsheet_code::Failed,
               u"built without spreadsheet automation",
               {}};
    return false;
}
} // namespace

CSpreadsheetApp::CSpreadsheetApp() : m_impl(std::make_unique<Impl>()) {}
CSpreadsheetApp::~CSpreadsheetApp() = default;
// Lets a caller find out before any Start that this build cannot succeed.
bool CSpreadsheetApp::IsAvailable() {
    return false;
}
bool CSpreadsheetApp::IsStarted() const {
    return false;
}
bool CSpreadsheetApp::Start(const OfficeOptions&) {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::OpenWorkbook(const std::string&) {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::GetSheetCount(int*) {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::HasSheet(int) {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::GetSheetName(int, std::u16string*) {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::GetSheetLimits(int*, int*) {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::AddSheetAfter(int, const std::u16string&) {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::CopySheetAfter(int, int, const std::u16string&) {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::PutValues(int, const CellBlock&) {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::WriteCell(int, int, int, const CellValue&) {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::WriteBlock(int, const CellBlock&) {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::WriteCells(int, std::vector<SheetCell>) {
    return NotAvailable(m_failure);
}
// Fails like the rest, whereas with UNO DeferFormats(true) cannot fail.
bool CSpreadsheetApp::DeferFormats(bool) {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::SetUserControl() {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::ReadCell(int, int, int, CellReading*) {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::CloseWorkbook() {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::NewWorkbook() {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::AttachWorkbook(const std::string&) {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::WriteFormula(int, int, int, const std::u16string&) {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::SetBottomBorder(int, int, int) {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::HasBottomBorder(int, int, int, bool*) {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::ShowSheet(int) {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::ReadFormulas(int, const CellBlock&, std::vector<std::u16string>*) {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::SaveWorkbookAs(const std::string&) {
    return NotAvailable(m_failure);
}
bool CSpreadsheetApp::Terminate() {
    return NotAvailable(m_failure);
}

} // namespace velmora

#endif
