// The pictures live in this library's compiled-in resources (":/flags", ":/glyphs").
