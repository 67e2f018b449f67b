#pragma once
// Many screenshots on one picture, each at a fraction of its size with its name under it.
#include <string>
#include <vector>

#include "harness/image.h"

namespace vantrel::e2e {

struct Labelled {
    std::wstring label;
    Image image;
};

// Tiles in rows of `columns`, each shrunk by `scale` (0.5 = half), on a mid-grey sheet.
Image ContactSheet(const std::vector<Labelled>& tiles, int columns, double scale);

}  // namespace vantrel::e2e
