#pragma once
// The scene names the guide can go to, each with the factory of its screen, so
// that a change by name finds its module as a phone platform loads it.
namespace valdoria {

class Guide;

void registerScreens(Guide& guide);

// makeGuide, declared with the app object, is defined here: the guide is made with these screens.

}  // namespace valdoria
