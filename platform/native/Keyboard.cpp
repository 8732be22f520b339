/*
 * Turns key presses into calls on the focused text field: changes of text go through edit(), the
 * other phases through sendInput(). The focus is a weak reference, so the key methods look it up
 * first and return false when it gives no field.
 */
#include "platform/native/Keyboard.h"

#include "platform/native/TextField.h"
#include "platform/native/Utf8.h"

namespace platform {

void Keyboard::setFocus(TextField* field) {
    TextField* old = focus_.get();
    if (old == field) return;
    // Changed before the events go out, so a handler that asks focused() already sees the new
    // field.
    focus_ = WeakRef<TextField>(field);
    if (old) old->sendInput("ended");
    if (field) field->sendInput("began");
}

bool Keyboard::type(const std::string& utf8) {
    TextField* field = focus_.get();
    if (!field) return false;
    for (auto& ch : splitUtf8(utf8)) {
        if (ch == "\n" && !field->isMultiline()) {
            pressReturn();
            continue;
        }
        field->edit(field->text() + ch, "editing", ch);
    }
    return true;
}

bool Keyboard::deleteBackward() {
    TextField* field = focus_.get();
    if (!field) return false;
    if (field->text().empty()) return true;
    field->edit(dropLastUtf8(field->text()), "editing", "");
    return true;
}

bool Keyboard::pressReturn() {
    TextField* field = focus_.get();
    if (!field) return false;
    if (field->isMultiline()) {
        field->edit(field->text() + "\n", "editing", "\n");
    } else {
        field->sendInput("submitted");
    }
    return true;
}

}  // namespace platform
