// TForm: the framework's window class as far as the saver uses it: its title and the creation
// and key-press events. The window is always the full-screen display's, so frame, position, size
// and colour are the display's business, not the form's.
#pragma once

#include <functional>
#include <string>

#include "platform/framework/object.h"

namespace platform {

class TApplication;

class TForm : public TObject {
 public:
  explicit TForm(TApplication& application) : Application(application) {}

  TApplication& Application;

  // The window's title.
  std::string Caption;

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
