#version 300 es
// Screen-space UI quads in pixels, origin bottom left.
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aRect;    // the quad's rect in pixels: x, y, width, height
layout(location = 4) in vec2 aShape;   // corner radius in pixels, 1 = text glyph

uniform vec2 uScreen;

out vec2 vUv;
out vec4 vColor;
out vec2 vPixel;
flat out vec4 vRect;
flat out vec2 vShape;

void main() {
    vUv = aUv;
    vColor = aColor;
    vPixel = aPosition;
    vRect = aRect;
    vShape = aShape;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
