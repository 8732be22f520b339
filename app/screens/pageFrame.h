#pragma once
// The frame of a plain page: its title bar with the upper-cased title and the back
// (or close) button that runs the screen's back step, and the vertical scroll view
// of its content, across the screen, never sideways, with the toolkit's scroll bar.
#include <string>

#include "app/libs/UiButton.h"
#include "platform/display/Group.h"
#include "platform/widget/ScrollView.h"

namespace valdoria {

class Guide;
class Screen;

// The title, shown upper-cased, is centred over the whole screen, or with centredOnScreen
// false at the bar's default place (the left pane's centre in the two-pane landscape mode).
void drawPageTitleBar(Guide& guide, Screen& screen, platform::Group& group, const std::string& title,
                      bool centredOnScreen = true, const std::string& backButtonImg = "back");

platform::ScrollView* newPageScrollView(Guide& guide, platform::Group& group, double top, double bottom);

// A page form's submit button, at the left margin and two spaces below y: the toolkit's
// button colours, height and font, a hundred points wide at the device's size ratio. The
// caller adds its callback (and scroll parent) and creates it.
UiButtonParams pageSubmitButtonParams(Guide& guide, platform::Group& group, double y, const std::string& label);

}  // namespace valdoria
