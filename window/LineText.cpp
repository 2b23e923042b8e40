/*
 * Turns text into paragraphs of a document and back. InsertLines splits the text at its line
 * breaks, and InsertLine cuts each line into pieces, marking the later ones with a block format
 * property. LinesBetween asks ContinuesLine for that mark and adds no break before a marked block,
 * so a cut line comes back whole.
 */
#include "LineText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

constexpr int kContinuesLine = QTextFormat::UserProperty;

// The characters that Qt's own insertion turns into a paragraph break.
bool IsLineBreak(QChar c) {
  return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
         c == QChar(0xFDD1);
}

QTextBlockFormat ContinuationFormat() {
  QTextBlockFormat format;
  format.setProperty(kContinuesLine, true);
  return format;
}

void InsertLine(QTextCursor& cursor, QStringView line, qsizetype pieceLength) {
  for (qsizetype start = 0; start < line.size();) {
    qsizetype length = std::min(pieceLength, line.size() - start);
    // A piece does not end on a high surrogate while more of the line follows. Shortening must
    // leave something to insert, so pieceLength has to be at least 2 for the loop to advance.
    if (start + length < line.size() && line[start + length - 1].isHighSurrogate()) --length;
    // A line of 10 in pieces of 4 becomes 4, 4 and 2, the last two marked.
    if (start > 0) cursor.insertBlock(ContinuationFormat());
    cursor.insertText(line.sliced(start, length).toString());
    start += length;
  }
}

}  // namespace

void InsertLines(QTextCursor& cursor, QStringView text, qsizetype pieceLength) {
  qsizetype lineStart = 0;
  // Runs one step past the last character, so the text after the final break is inserted too.
  for (qsizetype at = 0;; ++at) {
    if (at < text.size() && !IsLineBreak(text[at])) continue;
    InsertLine(cursor, text.sliced(lineStart, at - lineStart), pieceLength);
    if (at == text.size()) return;
    if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') ++at;
    // A plain format: a break typed or pasted into a piece is a real one.
    cursor.insertBlock(QTextBlockFormat());
    lineStart = at + 1;
  }
}

bool ContinuesLine(const QTextBlock& block) {
  return block.blockFormat().boolProperty(kContinuesLine);
}

QString LinesBetween(const QTextDocument& document, int from, int to) {
  QString text;
  text.reserve(to - from);
  for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
       block = block.next()) {
    // The break before the block lies inside the range.
    if (block.position() > from && !ContinuesLine(block)) text += u'\n';
    const int start = std::max(from, block.position()) - block.position();
    // A block's length counts its separator, which is not part of its text.
    const int end = std::min(to, block.position() + block.length() - 1) - block.position();
    if (end > start) text += QStringView(block.text()).sliced(start, end - start);
  }
  // U+2028 breaks a line inside a paragraph, so no block boundary stands for it.
  text.replace(QChar::LineSeparator, u'\n');
  return text;
}

QString WithLoneSurrogatesReplaced(QString text) {
  const QString& read = text;  // reads that do not copy a shared text
  for (qsizetype at = 0; at < read.size(); ++at) {
    if (read[at].isHighSurrogate() && at + 1 < read.size() && read[at + 1].isLowSurrogate()) {
      ++at;
    } else if (read[at].isSurrogate()) {
      text[at] = QChar::ReplacementCharacter;
    }
  }
  return text;
}
