// The user's manual as delivered: its Markdown laid out on Letter pages with the program's screenshots,
// numbered chapters, a table of contents and page footers, and the page on which each marked section
// starts, so that the help tags can cite those pages.
#pragma once

#include <filesystem>
#include <string>

#include "spec/manual_pages.h"

namespace lw::app::ui {

struct ManualPdf {
    bool ok = false;
    std::string error;
    spec::ManualPages sections; // the page of every heading marked "{#section}"
    int pageCount = 0;
};

// Markdown additions: a heading may end with "{#section}" to mark a section the help tags cite; a paragraph
// "{{contents}}" becomes the table of contents; "<!-- -->" comments are left out. The first level-1
// heading is the title; every later one starts a numbered chapter on a new page. Images named in the
// Markdown are read from imageFolder; a missing image is an error, so a manual never goes out without its
// pictures.
ManualPdf writeManualPdf(const std::filesystem::path& markdown, const std::filesystem::path& imageFolder,
                         const std::filesystem::path& pdf);

} // namespace lw::app::ui
