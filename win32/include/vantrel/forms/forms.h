#pragma once
// Top-level windows and the application object.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "vantrel/forms/controls.h"

namespace vantrel::forms {

enum class TFormStyle { fsNormal, fsStayOnTop };
// Fixed-size frames: bsSingle has the minimise box, bsDialog has none.
enum class TBorderStyle { bsSingle, bsDialog };

// A top-level window. It is constructed hidden with its layout; the creation
// event runs once the application has stored the form's pointer; the message
// loop shows the main form; the destruction event runs while every control
// still exists.
class TForm : public TControl {
 public:
  TForm(TComponent* owner, const wchar_t* windowClass, int clientWidth, int clientHeight,
        TBorderStyle border = TBorderStyle::bsSingle, TFormStyle style = TFormStyle::fsNormal);
  ~TForm() override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnActivate;

  void SetCaption(const std::u16string& caption) { SetText(caption); }
  std::u16string Caption() const { return Text(); }

  // Screen position of the window's outer edge, in pixels.
  int FormLeft() const;  // the restored place while minimised
  int FormTop() const;
  void SetFormLeft(int left);
  void SetFormTop(int top);
  // Both in one move, so the window never stands at a point between the old place and the new.
  void SetFormPlace(int left, int top);
  // The outer size, in pixels.
  SIZE FormSize() const;
  void SetClientSize(int width, int height);  // as designed
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }

  void SetFormStyle(TFormStyle style);
  TFormStyle FormStyle() const { return formStyle_; }

  void Show();
  void Hide();
  void Close();

  HWND TooltipHandle() const { return tooltip_.get(); }

  // While a form is being laid out, docking waits; the end lays everything out once.
  void BeginLayout() { ++layoutDepth_; }
  void EndLayout();
  bool LayingOut() const { return layoutDepth_ > 0; }
  void StyleChanged() override;
  // After a style or DPI change: the form and every control in it take the new look.
  void RestyleControls();
  int FormDpi() const { return dpi_; }

  // Message hook: every message of the window passes here first, except the
  // notifications of its child controls, which go to those controls first (see
  // TControl::Notify): WM_COMMAND, WM_NOTIFY and WM_DRAWITEM reach Dispatch when
  // the control left them unhandled, WM_CTLCOLOR* never.
  virtual void Dispatch(TMessage& message);

  // Raised by the application around the form's life; the destruction event
  // must run before the form is deleted (the destructor raises nothing).
  void DoCreate();
  void DoDestroy();

 protected:
  WindowSpec Spec() const override;
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  // What the toolkit itself does with a message, for Dispatch to fall back on.
  void DefaultDispatch(TMessage& message);

 private:
  RECT PlaceOnScreen() const;
  void ApplyClientSize();
  // The outer size that the designed client size takes at a DPI.
  SIZE FrameSizeAt(int dpi) const;
  void OnDpiChanged(int dpi, const RECT* suggested);
  // The title bar's icon in the size of the window's DPI.
  void UpdateSmallIcon();
  // Keeps a control of the form that has the focus, to give it back when the form comes back.
  void RememberFocus(HWND focus);
  // Gives the remembered control the focus; false when there is none that can take it.
  bool RestoreFocus();
  friend class TControl;  // tells the form of each of its controls that takes the focus

  const wchar_t* windowClass_;
  TBorderStyle border_;
  int clientWidth_;
  int clientHeight_;
  int dpi_ = 96;
  TFormStyle formStyle_;
  vantrel::win32::UniqueWindow tooltip_;
  vantrel::win32::UniqueIcon smallIcon_;
  bool destroyed_ = false;
  int layoutDepth_ = 0;
  HWND lastFocus_ = nullptr;  // the control that had the focus last
};

class TApplication {
 public:
  TApplication();
  ~TApplication();

  void Initialize();
  bool MainFormOnTaskBar = false;

  // Makes the form, stores its pointer in `reference`, then raises its creation
  // event (whose exceptions the exception box shows). The first form is the main form.
  template <typename T>
  void CreateForm(T*& reference) {
    auto form = std::make_unique<T>(nullptr);
    reference = form.get();
    forms_.push_back(std::move(form));
    if (!mainForm_) mainForm_ = reference;
    reference->DoCreate();
  }

  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Destroys the forms, the last made first (the main form's destruction event saves).
  void DestroyForms() noexcept;
  // Raises the destruction events without destroying anything: the session ends.
  void EndSession() noexcept;

  TForm* MainForm() const { return mainForm_; }
  const std::vector<std::unique_ptr<TForm>>& Forms() const { return forms_; }

  std::u16string ExeName() const;
  // The executable's file name without folder, cut at its first ".", every
  // character after the first lower-cased.
  std::u16string Title() const;

  void Minimize();
  void Restore();

  // The application's modal box: all windows of the program are disabled while it is open.
  int MessageBox(const std::u16string& text, const std::u16string& caption, UINT flags);
  void ShowMessage(const std::u16string& text);
  void ShowException(const std::exception& e);
  void ShowException(const Exception& e);

 private:
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
};

extern TApplication* Application;

// The work areas of the monitors attached now, in screen coordinates.
std::vector<RECT> MonitorWorkAreas();

// The message box of the conventions: the text, one OK button, no icon.
void ShowMessage(const std::u16string& text);

}  // namespace vantrel::forms
