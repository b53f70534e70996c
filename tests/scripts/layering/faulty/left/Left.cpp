int Left() { return 0; }
