#pragma once
// The picture control. It draws decoded pixels in its box by its drawing rule
// and never copies them at a paint: a thumbnail gives it pixels already reduced
// to the size they are drawn at, the viewer the whole picture at its own size.
#include <windows.h>

#include <memory>
#include <string>

#include "vantrel/forms/core.h"
#include "vantrel/picture/bitmap.h"

namespace vantrel::forms {

class TPopupMenu;

enum class TCursor { crDefault, crHandPoint };

class TImage : public TControl {
 public:
  explicit TImage(TComponent* owner);
  ~TImage() override;

  // Stretch: the picture is scaled to the box, with Proportional keeping its
  // proportions (small pictures are enlarged too); without Stretch it is drawn
  // at its own size. Center puts it in the middle of the box, otherwise it
  // starts at the top left. What does not fit is cut off.
  bool Stretch = false;
  bool Proportional = false;
  bool Center = false;
  // Setting a picture gives the control the picture's size.
  bool AutoSize = false;
  TCursor Cursor = TCursor::crDefault;
  // A left click: pressed and released on the control. The handler may destroy
  // the control; nothing of it is used once the handler has been called.
  TNotifyEvent OnClick;
  // Opens on a right click (or the menu key) over the control.
  TPopupMenu* PopupMenu = nullptr;

  // Shows `pixels` for a picture of pictureWidth x pictureHeight: the drawing
  // rule works with the picture's own size, and the pixels (which may be a
  // reduced copy) are scaled into the place it gives. The pixels are shared, not
  // copied, so a cache and the control hold one copy.
  void SetPicture(std::shared_ptr<const vantrel::picture::TBitmap> pixels, int pictureWidth, int pictureHeight);
  // A picture shown by its own pixels.
  void SetPicture(std::shared_ptr<const vantrel::picture::TBitmap> pixels);
  void ClearPicture();
  bool HasPicture() const { return pictureWidth_ > 0 && pictureHeight_ > 0 && pixels_ && !pixels_->Empty(); }
  int PictureWidth() const { return pictureWidth_; }
  int PictureHeight() const { return pictureHeight_; }
  const std::shared_ptr<const vantrel::picture::TBitmap>& Pixels() const { return pixels_; }

  // Where the picture stands in a box of this size, by the drawing rule.
  RECT PlaceIn(int boxWidth, int boxHeight) const;

  // The file whose picture the control shows, owned by the control (a
  // thumbnail's path); empty when there is none.
  const std::u16string& FilePath() const { return filePath_; }
  void SetFilePath(std::u16string path) { filePath_ = std::move(path); }
  void ClearFilePath() { filePath_.clear(); }

 protected:
  WindowSpec Spec() const override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void Paint(HDC dc, const RECT& client) override;

 private:
  void DrawPixels(HDC dc, const RECT& place, const RECT& client);
  HDC PremultipliedDc();
  void ReleaseBlendedCopy();

  std::shared_ptr<const vantrel::picture::TBitmap> pixels_;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  bool hasAlpha_ = false;
  // Made once per picture with alpha, for AlphaBlend.
  vantrel::win32::UniqueMemoryDc premultipliedDc_;
  vantrel::win32::UniqueBitmap premultiplied_;
  HGDIOBJ premultipliedOld_ = nullptr;
  bool premultiplyFailed_ = false;
  std::u16string filePath_;
  bool pressed_ = false;
};

// Opens `menu` for `source` where a WM_CONTEXTMENU names (its lParam), or at the
// control's centre when the menu key sent it. For controls that carry a popup menu.
void ShowContextMenu(TPopupMenu& menu, TControl& source, LPARAM where);

}  // namespace vantrel::forms
