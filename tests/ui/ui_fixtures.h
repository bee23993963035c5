// A prepared program folder and a street car for the screen tests.
#pragma once

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <filesystem>
#include <vector>

#include "app/program_folder.h"
#include "app/session.h"
#include "support/test_support.h"

namespace lw::test {

inline void fillStreetCar(spec::SpecTable& t) {
    const std::vector<std::tuple<int, int, const char*>> cells{
        {1, 0, "1"},     {1, 1, "350"},   {1, 2, "380"},   {1, 3, "4000"},  {1, 4, "350"}, {1, 5, "5500"},
        {1, 6, "0"},     {2, 0, "3"},     {2, 1, "0"},     {2, 5, "160"},   {2, 6, "2"},   {2, 7, "5"},
        {2, 10, "0"},    {2, 11, "3"},    {2, 12, "2.48"}, {2, 13, "1.48"}, {2, 14, "1"},  {2, 15, "0"},
        {2, 16, "0"},    {2, 17, "0"},    {2, 19, "0"},    {2, 20, "0"},    {2, 21, "0"},  {2, 22, "0"},
        {2, 23, "0"},    {3, 0, "3400"},  {3, 1, "3.73"},  {3, 2, "0"},     {3, 3, "0"},   {3, 4, "0"},
        {3, 5, "0"},     {3, 6, "0"},     {3, 7, "48"},    {3, 8, "20"},    {3, 9, "108"}, {3, 10, "60"},
        {3, 11, "0"},    {3, 12, "0"},    {3, 13, "22"},   {3, 14, ".42"},  {3, 15, ".1"}, {3, 16, ".1"},
        {3, 17, "52"},   {4, 0, "1"},     {4, 1, "35"},    {4, 2, "26"},    {4, 3, "0"},   {4, 4, "45"},
        {4, 5, "28"},    {4, 6, "4"},     {4, 7, "10.5"},  {4, 8, "100"},   {4, 9, "5"},   {5, 0, "0"},
        {5, 1, "2500"},  {5, 6, "0"},     {5, 7, "1"},     {5, 8, "0"},     {5, 9, "0"},   {5, 10, "5800"},
        {5, 11, "5800"}, {6, 0, "0"},     {6, 1, "29.92"}, {6, 2, "60"},    {6, 3, "40"},  {6, 4, "500"},
        {6, 5, "0"},     {6, 6, "0"},     {6, 7, "0"},     {6, 8, "60"},    {6, 9, "0"},   {6, 11, "5"},
        {6, 12, "2"},    {6, 13, "12"},   {6, 14, "0"},    {6, 15, "0"},    {6, 17, "1"},  {6, 18, "2"},
        {6, 19, "60"},   {6, 20, "1320"}, {6, 21, "100"},  {6, 22, "0"},    {6, 26, "0"},  {2, 61, "0"},
    };
    for (const auto& [m, s, text] : cells)
        t.set(m, s, text);
}

// A program folder with the delivered data and a session holding the street car.
struct PreparedSession {
    TempDir dir;
    app::Session session;
    PreparedSession() {
        // Installing writes each file safely (slow); one installed copy serves every test.
        static TempDir installed;
        static const bool ready = (app::installDeliveredData(deliveredData(), installed.path()), true);
        (void)ready;
        std::filesystem::copy(installed.path(), dir.path(), std::filesystem::copy_options::recursive);
        session.programFolder = dir.path();
        session.dataRoot = dir.path();
        session.current.displayName = "MY-CARS\\STREET";
        session.current.vehiclePath = dir.path() / "LWPFiles" / "My-Cars" / "STREET";
        fillStreetCar(session.specs);
    }
};

// Where the second column of each shown row of a list starts on screen (the first text after a gap wider
// than a word space), from the list as drawn: one position, give or take a pixel of a letter's shape, when
// the columns line up.
inline std::vector<int> secondColumnStarts(QListWidget& list) {
    const QImage image = list.viewport()->grab().toImage();
    std::vector<int> starts;
    for (int r = 0; r < list.count(); ++r) {
        const QRect row = list.visualItemRect(list.item(r)).intersected(image.rect());
        if (row.isEmpty()) continue;
        const QRgb background = image.pixel(row.left() + 1, row.center().y());
        auto ink = [&](int x) {
            for (int y = row.top() + 2; y < row.bottom() - 1; ++y) {
                const QRgb p = image.pixel(x, y);
                if (std::abs(qGray(p) - qGray(background)) > 90) return true;
            }
            return false;
        };
        int x = row.left() + 2, blank = 0;
        bool text = false;
        for (; x < row.right(); ++x) {
            if (ink(x)) {
                if (text && blank >= 12) break;
                text = true;
                blank = 0;
            } else if (text) {
                ++blank;
            }
        }
        if (x < row.right()) starts.push_back(x);
    }
    return starts;
}

} // namespace lw::test
