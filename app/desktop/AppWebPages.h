#pragma once

class QWidget;

namespace desktop {

// The app's web pages in the browser engine, in widgets over their web views
// in `host`: the pages of the client's own server are trusted with the
// certificate that the app's transport pins (and nothing else), as is the
// web-page screen's pre-check of them, and the pictures and documents the
// app loads from that server; other pages get the system's trust.
void showAppWebPages(QWidget* host);
// Back to headless web views and the default pre-check.
void endAppWebPages();

} // namespace desktop
