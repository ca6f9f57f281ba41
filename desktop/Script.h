#pragma once
// A scripted session for the desktop host: commands, one a line, "#" starting
// a comment. The whole text is checked before anything runs, so a malformed
// line stops the run before its first command. A plain value.
//
//   wait SECONDS                  run frames for that much frame time
//   tap X Y                       a touch at design coordinates (origin bottom-left)
//   drag X1 Y1 X2 Y2 [SECONDS]    a touch moved from one point to another
//   clock +SECONDS | clock =UNIX  move or set the wall clock the game reads
//   background | foreground       the two life-cycle callbacks
//   shot FILE                     the current frame as a PNG of the design size
//   colour X Y                    prints "colour X Y: #RRGGBB", the current frame's colour
//                                 around that point (averaged over 7 x 7 design units)
//   scene                         prints "scene: NAME"
//   quit

#include <ctime>
#include <string>
#include <vector>

namespace desktop {

class Script {
 public:
  enum class Kind { Wait, Tap, Drag, Clock, Background, Foreground, Shot, Colour, Scene, Quit };
  struct Command {
    Kind kind = Kind::Quit;
    int line = 0;
    std::vector<double> numbers;  // wait: seconds; tap, colour: x y; drag: x1 y1 x2 y2 seconds
    bool setClock = false;        // clock: =UNIX (else +SECONDS)
    std::time_t clockValue = 0;
    std::string file;  // shot
  };

  // Checks every line; false with "NAME:LINE: reason: TEXT" in *error at the first bad one.
  static bool parse(const std::string& text, const std::string& name, Script* out,
                    std::string* error);
  const std::vector<Command>& commands() const { return commands_; }

 private:
  std::vector<Command> commands_;
};

}  // namespace desktop
