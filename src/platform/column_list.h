// Lists whose items are a short name and a description written as one text, the name, a run of blanks
// and the description (the delivered channel lists): shown in two aligned columns in any font, where the
// blanks alone would leave the second column ragged. The items keep their texts.
#pragma once

#include <QString>
#include <utility>

class QAbstractItemView;
class QListWidget;

namespace lw::platform {

// The name and the description of an item's text, split at its first run of two or more blanks; an item
// without such a run is all name.
std::pair<QString, QString> nameAndDescription(const QString& text);

// Draws the list's items in the two columns (the descriptions start where the widest name ends).
void showInColumns(QListWidget& list);
// The same for one column of a table.
void showInColumns(QAbstractItemView& view, int column);

} // namespace lw::platform
