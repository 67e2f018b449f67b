#include "Unit2.h"

namespace vantrel {

using namespace forms;

TForm2* Form2 = nullptr;

namespace {
constexpr int kClientWidth = 624;
constexpr int kClientHeight = 441;
}  // namespace

TForm2::TForm2(TComponent* owner)
    : TForm(owner, L"TForm2", kClientWidth, kClientHeight, TBorderStyle::bsDialog) {
  Name = u"Form2";
  SetCaption(u"Form2");
  // Centred on the desktop as laid out.
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT frame{};
  ::GetWindowRect(Handle(), &frame);
  SetFormLeft(work.left + ((work.right - work.left) - (frame.right - frame.left)) / 2);
  SetFormTop(work.top + ((work.bottom - work.top) - (frame.bottom - frame.top)) / 2);
}

TForm2::~TForm2() = default;

}  // namespace vantrel
