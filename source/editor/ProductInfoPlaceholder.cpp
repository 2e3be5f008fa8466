#include "editor/TarnovellAudioProcessorEditor.h"

// The product-information window replaces this file with the about window and update prompt.
void TarnovellAudioProcessorEditor::showProductInfo() {}
