#pragma once
// The on-screen keyboard: which text field has the focus, and the keys a host
// or a test presses on it.
#include <string>

#include "platform/display/DisplayObject.h"

namespace platform {

class TextField;

class Keyboard {
public:
    // Sends "ended" to the field that loses the focus and "began" to the one that
    // gets it; nullptr puts the keyboard away. Refocusing the same field does nothing.
    void setFocus(TextField* field);
    TextField* focused() const { return focus_.get(); }

    // Types utf8 into the focused field one character at a time, with one
    // "editing" event per character, as a real keyboard does; a new line in a
    // one-line field presses return instead. False without a focus.
    bool type(const std::string& utf8);
    // Deletes the last character ("editing" with no new characters). False
    // without a focus; true on an empty field, where nothing changes and no event is sent.
    bool deleteBackward();
    // One-line fields get "submitted"; text boxes get a new line. False without a focus.
    bool pressReturn();

private:
    WeakRef<TextField> focus_;
};

}  // namespace platform
