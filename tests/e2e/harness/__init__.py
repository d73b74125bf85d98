"""End-to-end harness: a private X server, session bus, fcitx 4 and text box, driven by case tables."""
