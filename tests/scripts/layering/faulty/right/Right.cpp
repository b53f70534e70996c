int Right() { return 0; }
