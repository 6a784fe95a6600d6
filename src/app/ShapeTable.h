// The shape dialog's table: each row a name shown in the list and the imaging shape code it
// draws. Shapes come in classes whose codes run from the class's base upward; each class ends
// with a "Number of shapes in this class." row that draws the class's last shape again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TShapeRow {
    std::string Name;
    int32_t Code;
};

// The 91 rows in list order.
std::vector<TShapeRow> BuildShapeTable();
