// The part of LibreOffice's UNO runtime that needs the office's own program folder: the
// helper library that bootstraps a local UNO environment. It is loaded from that folder when
// the spreadsheet is first used, so that the programs carry no run path into another
// package's private folder and start without LibreOffice installed.
#pragma once

#include <com/sun/star/uno/Any.hxx>
#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/XComponentContext.hpp>

namespace velmora::uno_runtime {

// cppu::defaultBootstrap_InitialComponentContext() of the office's helper library, with the
// bootstrap file of its program folder unless URE_BOOTSTRAP names one. Throws
// css::uno::DeploymentException when the library cannot be loaded, and whatever the
// bootstrap throws.
css::uno::Reference<css::uno::XComponentContext> BootstrapContext();

// cppu::getCaughtException(): the UNO exception being handled, as an Any. Only called in a
// handler, after BootstrapContext loaded the library.
css::uno::Any CaughtException();

} // namespace velmora::uno_runtime
