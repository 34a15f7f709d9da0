#pragma once

#include "platform/Controls.h"

#include <QPixmap>
#include <QSize>
#include <QString>

// The picture compiled in as :/pictures/<name>.png, or a null pixmap. Each is decoded once a run.
QPixmap compiledPicture(const QString& name);
// The names of the compiled pictures, and the size of one (an empty size when there is none),
// both known without opening a file.
QStringList compiledPictureNames();
QSize compiledPictureSize(const QString& name);
// Starts decoding these compiled pictures on worker threads (no application object needed); the
// first compiledPicture of one takes it, waiting for it when it is not ready yet.
void decodeAhead(const QStringList& names);
// The names of the compiled pictures decoded so far; forgetting them lets the next use decode
// afresh (for the tests of what a start decodes).
QStringList decodedPictures();
void forgetDecodedPictures();

// A picture of the program by name: the drawing compiled in as :/pictures/<name>.png when there
// is one, else a plain picture of the given size in pixels that carries its words.
QPixmap namedPicture(const QString& name, QSize pixels, const QString& words = QString());

// Gives a placed picture control its picture, by default the one named after the control (the
// array index left off), and keeps the words it carries. A compiled picture is decoded when the
// control is first painted or its picture asked for; an image that does not stretch takes the size
// of its picture at once (read from the file's header). A plain stand-in picture is drawn at the
// control's size.
Image* pictured(Image* image, const QString& words = QString(), const QString& picture = QString());
// The same for a picture box, whose picture has a size of its own.
PictureBox* pictured(PictureBox* box, QSize pixels, const QString& words = QString(),
                     const QString& picture = QString());
