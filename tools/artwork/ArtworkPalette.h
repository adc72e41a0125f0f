#pragma once

#include <QColor>

// The colours every picture is painted with: greys for the page furniture and the
// buttons in their normal state, one blue accent for the step on show and the logo.
namespace ravelkit::artwork::palette {

inline const QColor kPaper{0xff, 0xff, 0xff};
inline const QColor kInk{0x1f, 0x29, 0x37};
inline const QColor kText{0x37, 0x41, 0x51};
inline const QColor kMutedText{0x6b, 0x72, 0x80};
inline const QColor kFaintText{0x94, 0x9c, 0xa8};
inline const QColor kRule{0xe3, 0xe7, 0xed};
inline const QColor kBorder{0xcf, 0xd5, 0xdd};
inline const QColor kBarTop{0xfa, 0xfb, 0xfc};
inline const QColor kBarBottom{0xee, 0xf1, 0xf4};
inline const QColor kMarker{0x9a, 0xa3, 0xaf};

inline const QColor kAccent{0x2e, 0x6f, 0xd8};
inline const QColor kAccentTop{0x45, 0x84, 0xe6};
inline const QColor kAccentBottom{0x2b, 0x67, 0xcc};
inline const QColor kAccentBorder{0x25, 0x5c, 0xbd};
inline const QColor kAccentDark{0x1e, 0x3a, 0x8a};
inline const QColor kAccentWash{0xe8, 0xf0, 0xfc};
inline const QColor kSlate{0x3a, 0x4a, 0x5f};

}  // namespace ravelkit::artwork::palette
