#pragma once

#include <QSize>
#include <QString>

class QPainter;

namespace ravelkit::artwork {

class ArtworkFonts;

// The rounded bars the wizard's picture buttons are made of: the step buttons, the
// previous and next buttons and the log-in button share one shape and one type.
inline constexpr QSize kBarButtonSize{149, 37};
inline constexpr QSize kLoginButtonSize{188, 26};

enum class BarState { Normal, Current };
enum class Direction { Back, Forward };

// A step button: a small triangle marker and the step's name; the current step's
// bar is tinted with the accent blue.
void paintStepBar(QPainter& painter, const ArtworkFonts& fonts, const QString& name, BarState state);

// The previous or next button: the marker points the way the button moves and sits
// on that side of the word.
void paintNavigationBar(QPainter& painter, const ArtworkFonts& fonts, const QString& word, Direction direction);

// The log-in button: the words "log in" and a box holding an arrow.
void paintLoginBar(QPainter& painter, const ArtworkFonts& fonts);

}  // namespace ravelkit::artwork
