// The markup the corkboard tab hands to the board for a card's title, text
// and footer, and the style sheet that goes with it. Every text is plain
// and escaped here: a title "Q&A <draft>" must show as typed, and a
// synopsis must never make the renderer load an image.
#pragma once

#include <QString>

// <p class="title">TITLE</p>; nothing for an empty title.
QString CardTitleMarkup(const QString& aTitle);
// The synopsis as text, its line breaks kept.
QString CardTextMarkup(const QString& aSynopsis);
// <span class="footerLabel">LABEL</span>; nothing without a label.
QString CardFooterMarkup(const QString& aLabelName);
// The style sheet with its font sizes scaled to the screen's pixels per inch.
QString CardStyleSheet(int aPixelsPerInch);
