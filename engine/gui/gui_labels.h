#pragma once
// What the immediate-mode GUI drew in the last frame, for scripted play and recording: while
// recording is on, every control of the layout pass (boxes, labels, textures, buttons, text
// areas) keeps a label, the component type that drew it and where it is. Recording is off by
// default, and then nothing is kept or built.
#include <span>
#include <string>

#include "engine/render/rect.h"

namespace eng {

struct TypeInfo;

struct GuiControlLabel {
    std::string label;                 // its text, else the name of its picture (or of its
                                       // style's background); empty when it has neither
    const TypeInfo* drawer = nullptr;  // the component whose onGUI drew it; null outside one
    Rect rect;  // render pixels from the top left: its bounds after the GUI matrix
    int depth = 0;
    float alpha = 1;          // of the GUI colour it was drawn with; 0 is invisible
    bool takesInput = false;  // a button or text area (boxes, labels, textures are not)
    float textWidth = 0;      // of a label's text as laid out in its style: its widest line
    // For a control with text: the box its style leaves for the text (the control less its
    // padding) and the bounds of the laid-out lines, both like `rect`; lines reaching out of
    // the box are clipped or overflow. Empty for a control without text.
    Rect textBox, textLines;
};

namespace GuiLabels {
// On the running engine's GUI; a run without a GUI records nothing.
void setRecording(bool on);
bool recording();
// The controls of the last layout pass, in call order (empty while not recording).
std::span<const GuiControlLabel> lastFrame();
}  // namespace GuiLabels

}  // namespace eng
