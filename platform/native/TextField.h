#pragma once
// The stand-in of a native text field (one line) and text box (several lines):
// a white box showing the text, or the placeholder in grey, or bullets for
// secure entry. A touch on it gives it the keyboard focus; its input events
// arrive at onUserInput on the next turn of the event loop.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/native/NativeView.h"

namespace platform {

class Rect;
class Text;
class TextField;

// "began", "editing", "ended", "submitted".
struct UserInputEvent {
    std::string phase;
    std::string text;           // the whole text after the change
    std::string newCharacters;  // what was typed ("" for a deletion)
    std::string oldText;        // the text before the change
    TextField* target = nullptr;
};

enum class ReturnKey { Default, Done, Next, Search, Go, Send };

// "default", "done", "next", "search", "go", "send".
const char* returnKeyName(ReturnKey key);
std::optional<ReturnKey> returnKeyByName(std::string_view name);

class TextField : public NativeView {
public:
    static constexpr double kDefaultFontSize = 16;
    static constexpr const char* kBullet = "\u2022";

    TextField(const std::shared_ptr<NativeContext>& context, double width, double height, bool multiline);

    bool isMultiline() const { return multiline_; }

    // Changing the text from the app sends no event, as on a phone.
    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    bool isSecure() const { return secure_; }
    void setSecure(bool secure);
    double fontSize() const { return fontSize_; }
    void setFontSize(double size);
    ReturnKey returnKey() const { return returnKey_; }
    void setReturnKey(ReturnKey key) { returnKey_ = key; }
    bool hasBackground() const { return hasBackground_; }
    void setHasBackground(bool has);
    // A read-only box never takes the focus.
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }

    // What the box shows now: the text, bullets for it, or the placeholder.
    std::string shownText() const;
    bool showsPlaceholder() const { return text_.empty(); }

    std::function<void(const UserInputEvent&)> onUserInput;

    // For the keyboard: changes the text and queues the event that says so.
    void edit(std::string newText, const std::string& phase, const std::string& newCharacters);
    // Queues an event without a change ("began", "ended", "submitted").
    void sendInput(const std::string& phase);

protected:
    void layout() override;

private:
    void queue(UserInputEvent ev);
    void redrawText();

    bool multiline_;
    std::string text_;
    std::string placeholder_;
    bool secure_ = false;
    double fontSize_ = kDefaultFontSize;
    ReturnKey returnKey_ = ReturnKey::Default;
    bool hasBackground_ = true;
    bool editable_ = true;
    Rect* background_ = nullptr;
    Text* label_ = nullptr;
};

// A several-line text field; the same object, made by newTextBox.
using TextBox = TextField;

}  // namespace platform
