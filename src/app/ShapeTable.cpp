/*
 * Builds the shape dialog's rows by numbering names. A literal table gives each class a base code
 * and its names; one pass over it counts codes up from the base and closes each class with a
 * summary row. Codes are never written out per shape, so a name's position decides what is drawn.
 */
#include "app/ShapeTable.h"

#include <initializer_list>

namespace {

// A name's code is Base plus its index in Names, so inserting or reordering names shifts the codes
// after them.
struct TShapeClass {
    int32_t Base;
    std::vector<std::string> Names;
};

// The twelve partial variants of the circle and the ellipse, after the whole one.
std::vector<std::string> RoundClass(const std::string& Whole) {
    // The whole shape goes first to get the base code: "Circle" is 7000, its parts 7001 to 7012.
    std::vector<std::string> Names{Whole};
    for (const char* Part : {"90\u00B0 left-top", "90\u00B0 left-bottom", "90\u00B0 right-top", "90\u00B0 right-bottom",
                             "180\u00B0 left", "180\u00B0 right", "180\u00B0 top", "180\u00B0 bottom",
                             "270\u00B0 left-top", "270\u00B0 left-bottom", "270\u00B0 right-top",
                             "270\u00B0 right-bottom"})
        Names.push_back(Whole + " " + Part);
    return Names;
}

}  // namespace

std::vector<TShapeRow> BuildShapeTable() {
    // Classes stand in display order, not code order: 2000 comes before 1000.
    const TShapeClass Classes[] = {
        {2000, {"Rectangle", "Rounded rectangle"}},
        {1000, {"Square", "Rounded square"}},
        {3000, {"Parallelogram left", "Parallelogram right", "Parallelogram top", "Parallelogram bottom"}},
        {4000, {"Trapezoid left", "Trapezoid right", "Trapezoid top", "Trapezoid bottom"}},
        {7000, RoundClass("Circle")},
        {8000, RoundClass("Ellipse")},
        {5000,
         {"Equilateral triangle left", "Equilateral triangle right", "Equilateral triangle top",
          "Equilateral triangle bottom", "Isosceles triangle left", "Isosceles triangle right",
          "Isosceles triangle top", "Isosceles triangle bottom", "Right triangle left-top",
          "Right triangle left-bottom", "Right triangle right-top", "Right triangle right-bottom"}},
        {6000, {"Octagon", "Diamond", "Pentagon", "Hexagon", "Line", "Region"}},
        {9000,
         {"Star 4 points", "Star 5 points", "Star 8 points", "Star 16 points", "Star 24 points", "Star 36 points"}},
        {10000, {"Cross small", "Cross medium", "Cross large"}},
        {11000,
         {"Arrow left", "Arrow right", "Arrow top", "Arrow bottom", "Arrow2 left and right", "Arrow2 top and bottom",
          "Arrow2 left and top", "Arrow2 left and bottom", "Arrow2 right and top", "Arrow2 right and bottom",
          "Arrow3 left and top and right", "Arrow3 top and right and bottom", "Arrow3 left and bottom and right",
          "Arrow3 left and top and bottom", "Arrow4 left and top and right and bottom"}},
    };
    std::vector<TShapeRow> Rows;
    for (const TShapeClass& Class : Classes) {
        int32_t Code = Class.Base;
        for (const std::string& Name : Class.Names) Rows.push_back({Name, Code++});
        // Code is already one past the last shape here. For the rectangles it went 2000, 2001,
        // 2002, so this row gets 2001. A class needs at least one name, or the row would fall
        // below its base.
        Rows.push_back({"Number of shapes in this class.", Code - 1});
    }
    return Rows;
}
