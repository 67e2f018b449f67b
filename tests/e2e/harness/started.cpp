/*
 * Starts the program after the optional prepare callback has filled its fresh folder. Every
 * message box shown before the window is answered with OK and its text is kept. On teardown any
 * boxes still open are dismissed and the window is closed.
 */
#include "harness/started.h"

namespace vantrel::e2e {
namespace {

// This runs inside process_'s initialiser, so prepare sees the folder before the program starts.
// folder_ is declared first, so it already exists at that point.
std::filesystem::path Prepared(const AppFolder& folder,
                               const std::function<void(const std::filesystem::path&)>& prepare) {
    if (prepare) prepare(folder.dir());
    return folder.exe();
}

}  // namespace

StartedWithBoxes::StartedWithBoxes(const AppFiles& files,
                                   const std::function<void(const std::filesystem::path&)>& prepare)
    : folder_(files), process_(Prepared(folder_, prepare)) {
    while (auto box = process_.WaitMessageBox(App::kStartTimeout, L"TForm1")) {
        boxes_.push_back(box->text);
        AnswerMessageBox(box->window, IDOK);
        WaitFor([&] { return !IsWindow(box->window); }, 5s);
    }
    window_ = process_.WaitTopWindow(L"TForm1", App::kStartTimeout);
    if (window_) WaitForInputIdle(process_.handle(), 10000);
}

StartedWithBoxes::~StartedWithBoxes() {
    if (!process_.Running()) return;
    DismissMessageBoxes(process_.pid());
    if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
    process_.WaitExit(10s);
}

}  // namespace vantrel::e2e
