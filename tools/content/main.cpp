/*
 * Reads the command line, then either runs the full build or draws one contact sheet, and reports
 * the collected errors on stderr. The exit code is 0 only when no error was recorded.
 */
#include <iostream>

#include <CLI/CLI.hpp>

#include "content/art/drawings.h"
#include "content/step.h"
#include "engine/base/run_local.h"

int main(int argc, char** argv) {
  try {
    std::string source = "content", out = "build/release/data", cache = "build/content-cache", sheet;
    CLI::App options("Compiles Tumbleroo's content into the files that the game loads.");
    options.option_defaults()->always_capture_default();
    options.add_option("--source", source, "The content folder")->check(CLI::ExistingDirectory);
    auto* outOption = options.add_option("--out", out, "The folder to fill; anything else in it is deleted");
    options.add_option("--cache", cache, "Where slow results are kept between runs");
    options.add_option("--sheet", sheet, "Only draw the art of this folder side by side, into the PNG file --out")
        ->check(CLI::ExistingPath)
        ->needs(outOption);
    // The macro returns from main by itself after a help request or a bad option, so nothing is
    // built then.
    CLI11_PARSE(options, argc, argv);

    content::Build build(source, out, cache);
    if (sheet.empty()) {
      build.Run();
    } else {
      // In this mode --out names the PNG file rather than a folder, which is why --sheet needs it.
      build.Try([&] { content::WriteContactSheet(build, sheet, out); });
    }
    for (const std::string& error : build.errors()) std::cerr << error << '\n';
    engine::ResetRunLocals();
    return build.errors().empty() ? 0 : 1;
  } catch (const std::exception& failure) {
    std::cerr << "tumbleroo-content: " << failure.what() << '\n';
    return 1;
  }
}
