#pragma once
// A fingerprint of everything the renderer reads from a display tree: when two
// frames give the same one, the second would draw the same pixels. Hosts use it
// to skip drawing an unchanged screen; a walk costs far less than a frame.
// Pixels are identified by their bitmap, so a picture whose pixels change in
// place must come back as a new bitmap to be seen.
#include <cstdint>

namespace platform {

class DisplayObject;

std::uint64_t treeSignature(const DisplayObject& root);
// The same for what the renderer reads from one object itself, without its
// children: two objects with the same one draw alike where they are placed alike.
std::uint64_t ownSignature(const DisplayObject& obj);

}  // namespace platform
