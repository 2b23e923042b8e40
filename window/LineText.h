// How an edit box's document holds text: each line break a paragraph break,
// and a line longer than a piece cut into paragraphs marked as continuing the
// one before, so that Qt never lays out more than a piece at once.
#pragma once

#include <QString>
#include <QStringView>

class QTextBlock;
class QTextCursor;
class QTextDocument;

// Inserts `text` at `cursor`: every line break (CR LF, CR, LF and what else Qt
// takes for one: U+2029, U+FDD0, U+FDD1) as a paragraph break, and each line
// in pieces of at most `pieceLength` characters. A surrogate pair is never cut.
void InsertLines(QTextCursor& cursor, QStringView text, qsizetype pieceLength);

// Whether the paragraph break before `block` only cuts a long line.
bool ContinuesLine(const QTextBlock& block);

// The text of `document` from position `from` to `to`, each line break "\n".
QString LinesBetween(const QTextDocument& document, int from, int to);

// `text` with each lone surrogate, which is no character, as U+FFFD.
QString WithLoneSurrogatesReplaced(QString text);
