// TForm: the framework's window class as far as the saver uses it: its design-time settings and
// the creation and key-press events.
#pragma once

#include <functional>
#include <string>

#include "platform/graphics.h"
#include "platform/object.h"

namespace platform {

class TApplication;

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow };
enum class TPosition { poDesigned, poDefault, poScreenCenter };

struct TBorderIcons {
  bool biSystemMenu = true;
  bool biMinimize = true;
  bool biMaximize = true;
  bool biHelp = false;
};

class TForm : public TObject {
 public:
  explicit TForm(TApplication& application) : Application(application) {}

  TApplication& Application;

  std::string Caption;
  TFormBorderStyle BorderStyle = TFormBorderStyle::bsSizeable;
  TBorderIcons BorderIcons;
  TColor Color = clBtnFace;
  int Left = 0;
  int Top = 0;
  int ClientWidth = 0;
  int ClientHeight = 0;
  TPosition Position = TPosition::poDesigned;
  std::string FontName = "MS Sans Serif";
  int FontHeight = -11;

  std::function<void(TObject* Sender)> OnCreate;
  // Raised for each key press that produces a character.
  std::function<void(TObject* Sender, char32_t& Key)> OnKeyPress;

  // Run by the application once the form is constructed.
  void DoCreate() {
    if (OnCreate) OnCreate(this);
  }
  void KeyPress(char32_t key) {
    if (OnKeyPress) OnKeyPress(this, key);
  }
};

}  // namespace platform
