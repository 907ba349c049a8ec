// A merged range of a plain-data sheet's cells, rows and columns inclusive.
#pragma once

namespace tamvex::gains {

struct SheetRange {
    int row1, col1, row2, col2;
};

}  // namespace tamvex::gains
