#include "Unit1.h"

namespace vantrel {

// The picture capture comes with the gallery; until then a picture on the
// clipboard is left alone: nothing is read and nothing changes.
void TForm1::SaveImage() {}

}  // namespace vantrel
