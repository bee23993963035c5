// Starting the printouts from the screens: the orientation question and the comment box, then the pages
// built from the session go to the chosen printer or PDF. Each returns false when nothing was printed.
#pragma once

#include "app/session.h"
#include "base/prompter.h"

class QWidget;

namespace lw::results::ui {

// "Print Report Using These Specs": the results report with the printout options.
bool printResultsReport(app::Session& session, base::Prompter& prompter, QWidget* parent);
// "Print Blank Worksheet": the specs pages with blanks to fill in by hand, always with a comment.
bool printBlankWorksheet(app::Session& session, base::Prompter& prompter, QWidget* parent);
// The main screen's Print: the current vehicle's specs pages.
bool printVehicleSpecs(app::Session& session, base::Prompter& prompter, QWidget* parent);
// "Print History".
bool printHistory(app::Session& session, base::Prompter& prompter, QWidget* parent);

} // namespace lw::results::ui
