/*
 * Runs a frame on the state held in GlDevice. RenderScene settles the targets, draws the shadow
 * map and the views, and decides whether the picture goes straight to the window or into a final
 * image. BeginOverlays, DrawTriangles2D with SetClipRect, and EndOverlays then draw on top, and
 * Finish copies the final image to the window if there is one. The overlay calls and Finish rely
 * on the sizes and the choice of output that RenderScene stored, so they must follow it. Meshes
 * and textures are looked up by the caller's ids, not by GL names.
 */
#include "engine/render/gl/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "engine/render/Material.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SurfacePatterns.h"
#include "engine/render/gl/GlShaders.h"

#include "engine/render/gl/GlDevice.h"

namespace nl {

static_assert(sizeof(MeshVertex) == 48, "MeshVertex is uploaded as it is");
// Two floats of position, two of uv and four of colour. DrawTriangles2D hands the caller's array
// to GL without repacking it.
static_assert(sizeof(Vertex2D) == 32, "Vertex2D is uploaded as it is");

// --- GlRenderBackend ------------------------------------------------------------------------------

GlRenderBackend::GlRenderBackend() : impl_(std::make_unique<GlDevice>()) {}

// Destroying the device may still wait for a pattern being generated, as a future from std::async
// blocks until its task ends.
GlRenderBackend::~GlRenderBackend() {
  // Without Shutdown the context may already be gone; the driver frees everything with it.
}

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(std::string& error, const std::string& shaderCacheDir,
                                                         bool readableFrames) {
  // The constructor is private, out of reach of std::make_unique. Both settings go in before Init,
  // which opens the program cache in that folder.
  std::unique_ptr<GlRenderBackend> b(new GlRenderBackend());
  b->impl_->shaderCacheDir = shaderCacheDir;
  b->impl_->readableFrames = readableFrames;
  if (!b->impl_->Init(error)) {
    b->impl_->released = true;
    return nullptr;
  }
  // While the level loads, the patterns are made: the first frame then only uploads them.
  for (int i = 0; i < kSurfacePatternCount; ++i)
    b->impl_->patternTexels[i] =
        std::async(kPatternLaunch, GenerateSurfacePattern, static_cast<SurfacePattern>(i), kPatternSize);
  return b;
}

void GlRenderBackend::SetReadableFrames(bool readable) { impl_->readableFrames = readable; }

std::string GlRenderBackend::Describe() const {
  return std::string("gl ") + (impl_->gles ? "(GLES) " : "") + GlDevice::GlString(GL_VERSION) + " on " + GlDevice::GlString(GL_RENDERER);
}

const ProgramCacheStats& GlRenderBackend::ShaderCacheStats() const { return impl_->programCache.Stats(); }

// Has to be called while the context is current. Afterwards the device holds no meshes or
// textures, and late releases from their owners find nothing to do.
void GlRenderBackend::Shutdown() { impl_->Release(); }

// Draws the 3D part of the frame, or a black picture when there is no view or the scene's programs
// do not link. Expects stats to start at zero for the frame.
void GlRenderBackend::RenderScene(const FramePlan& plan, RenderStats& stats) {
  GlDevice& d = *impl_;
  // The passes in GlDevice count their draws through this pointer.
  d.stats = &stats;
  ++d.frame;
  // Clears obey the scissor and the write masks, so a clip rectangle or mask left over from
  // earlier drawing would leave parts of the targets uncleared.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  d.screenW = plan.screenWidth;
  d.screenH = plan.screenHeight;
  // Only the composite and the 2D overlays draw into the final image, neither with depth or stencil. A
  // window of the screen's size takes it directly unless frames are to be read back.
  d.direct = !d.readableFrames && plan.drawableWidth == plan.screenWidth && plan.drawableHeight == plan.screenHeight;
  // A change of mode or screen size takes effect here: the final image is remade, or freed when
  // the window is drawn into directly.
  if (!d.direct) d.EnsureColorTarget(d.final, plan.screenWidth, plan.screenHeight, 0, false);
  else if (d.final.fbo) DeleteTarget(d.final);
  // A preset of 8 samples on a driver that offers 4 gives 4. The capped value is what the target
  // is compared with, so it is not rebuilt each frame.
  int samples = std::min(plan.quality.msaaSamples, static_cast<int>(d.maxSamples));
  const bool views = !plan.views.empty() && d.EnsureScenePrograms();
  if (views) {  // no view, no 3D picture: the scene's programs and targets wait until one is drawn
    if (samples > 0) d.EnsureColorTarget(d.sceneMsaa, plan.renderWidth, plan.renderHeight, samples, true);
    else if (d.sceneMsaa.fbo) DeleteTarget(d.sceneMsaa);
    // With multisampling the resolve target only receives the colour blit: no depth of its own.
    d.EnsureColorTarget(d.sceneResolve, plan.renderWidth, plan.renderHeight, 0, samples == 0);
  }

  if (views) {
    // Comes before the views, which look their shadows up in this map.
    if (plan.shadow.enabled) d.ShadowPass(plan);
    for (const ViewPlan& v : plan.views) {
      ++stats.views;
      d.View(plan, v);
    }
  } else {
    // Overlays are still drawn without a view, and this clear gives them a defined background in
    // place of the last frame's contents.
    glBindFramebuffer(GL_FRAMEBUFFER, d.Output());
    glViewport(0, 0, d.screenW, d.screenH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glBindVertexArray(0);
  glUseProgram(0);
  // Adds up the counters of the passes above. Overlay draws come later and are added one by one in
  // DrawTriangles2D.
  stats.drawCalls += stats.shadowDrawCalls + stats.meshDrawCalls + stats.particleDrawCalls + stats.postDrawCalls;
  d.haveFrame = true;

  // Meshes no renderer asked for in a while belong to destroyed objects. Kept ones have no CPU copy
  // left to upload again: their owners release them when they go.
  if (d.frame % 120 == 0) {
    // Every 120 frames, entries idle for more than 600 are freed: a mesh last used in frame 100
    // goes in frame 720, the first sweep past 700. If it is drawn again after all, Upload makes it
    // anew.
    for (auto it = d.meshes.begin(); it != d.meshes.end();) {
      if (!it->second.kept && d.frame - it->second.lastUsed > 600) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        // erase returns the following entry, so only the other branch steps forward.
        it = d.meshes.erase(it);
      } else {
        ++it;
      }
    }
  }
}

// Sets the target and the blending for 2D drawing, using the screen size stored by RenderScene.
// Colours are expected with straight alpha, not multiplied in beforehand.
void GlRenderBackend::BeginOverlays(const FramePlan& plan) {
  GlDevice& d = *impl_;
  glBindFramebuffer(GL_FRAMEBUFFER, d.Output());
  glViewport(0, 0, d.screenW, d.screenH);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Takes back the overlays' state, above all a clip rectangle nobody removed.
void GlRenderBackend::EndOverlays() {
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
}

void GlRenderBackend::Finish(const FramePlan& plan) {
  GlDevice& d = *impl_;
  // A blit is cut by the scissor as well, and would reach only part of the window.
  glDisable(GL_SCISSOR_TEST);
  if (d.direct) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.final.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  bool same = plan.drawableWidth == d.final.width && plan.drawableHeight == d.final.height;
  // At equal sizes nearest copies each pixel unchanged; otherwise linear smooths the stretch. The
  // whole image fills the whole window, so differing proportions distort it.
  glBlitFramebuffer(0, 0, d.final.width, d.final.height, 0, 0, plan.drawableWidth, plan.drawableHeight,
                    GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Ids that were never uploaded, or were already swept, are ignored.
void GlRenderBackend::ReleaseMesh(uint64_t meshId) {
  GlDevice& d = *impl_;
  auto it = d.meshes.find(meshId);
  if (it == d.meshes.end() || d.released) return;
  glDeleteVertexArrays(1, &it->second.vao);
  glDeleteBuffers(1, &it->second.vbo);
  glDeleteBuffers(1, &it->second.ibo);
  d.meshes.erase(it);
}

// True only when the GPU holds exactly this version; the entry is then spared by the sweep. On
// false the owner must hold on to its contents, since nothing else has them.
bool GlRenderBackend::KeepMesh(const MeshData& mesh) {
  GlDevice& d = *impl_;
  auto it = d.meshes.find(mesh.id);
  if (it == d.meshes.end() || d.released || !it->second.vao || it->second.version != mesh.version) return false;
  it->second.kept = true;
  return true;
}

// Uploads ahead of the first draw and keeps the result in one step. Dropped or empty meshes are
// refused, as they have no contents to hold.
bool GlRenderBackend::HoldMesh(const MeshData& mesh) {
  if (impl_->released || mesh.Dropped() || mesh.Empty()) return false;
  impl_->Upload(mesh);
  return KeepMesh(mesh);
}

// Expects rows without padding, one byte a pixel for coverage and four otherwise. Returns an id of
// the backend's own, found in textures from then on.
TextureId GlRenderBackend::CreateTexture(int width, int height, const uint8_t* pixels, const TextureOptions& o) {
  GlDevice& d = *impl_;
  Texture t;
  t.width = width;
  t.height = height;
  t.coverage = o.coverage;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  // Rows follow each other without gaps. With GL's default alignment of 4, a coverage texture 5
  // pixels wide would be read in steps of 8 bytes and come out slanted.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (t.coverage) glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  else glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  SetTextureParams(o.linear ? GL_LINEAR : GL_NEAREST, o.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Ids count upwards and are not handed out again, unlike GL names, so an id kept after
  // DestroyTexture does not turn into another texture.
  TextureId id = d.nextTexture++;
  d.textures[id] = t;
  return id;
}

// Keeps the id, the GL name, the filtering and the one- or four-channel format; pixels must match
// that format. An equal size overwrites the storage, another size replaces it. False for an
// unknown id.
bool GlRenderBackend::UpdateTexture(TextureId id, int width, int height, const uint8_t* pixels) {
  GlDevice& d = *impl_;
  auto it = d.textures.find(id);
  if (it == d.textures.end()) return false;
  glBindTexture(GL_TEXTURE_2D, it->second.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool coverage = it->second.coverage;
  const GLenum format = coverage ? GL_RED : GL_RGBA;
  if (width == it->second.width && height == it->second.height)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
  glBindTexture(GL_TEXTURE_2D, 0);
  it->second.width = width;
  it->second.height = height;
  return true;
}

// pixels holds just the region, its rows packed tight at the region's own width.
bool GlRenderBackend::UpdateTextureRegion(TextureId id, int x, int y, int width, int height, const uint8_t* pixels) {
  GlDevice& d = *impl_;
  auto it = d.textures.find(id);
  // The region must lie wholly inside: in a texture 256 wide, x 250 with width 6 is accepted and
  // width 7 refused.
  if (it == d.textures.end() || x < 0 || y < 0 || x + width > it->second.width || y + height > it->second.height)
    return false;
  glBindTexture(GL_TEXTURE_2D, it->second.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, it->second.coverage ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

void GlRenderBackend::DestroyTexture(TextureId id) {
  GlDevice& d = *impl_;
  auto it = d.textures.find(id);
  if (it == d.textures.end()) return;
  if (!d.released) glDeleteTextures(1, &it->second.id);
  d.textures.erase(it);
}

// On false, width and height are left as they were.
bool GlRenderBackend::TextureSize(TextureId id, int& width, int& height) const {
  auto it = impl_->textures.find(id);
  if (it == impl_->textures.end()) return false;
  width = it->second.width;
  height = it->second.height;
  return true;
}

// Every three vertices make a triangle, so count should be a multiple of three. Each call is a
// draw of its own; callers save draws by batching triangles that share a texture and clip
// rectangle.
void GlRenderBackend::DrawTriangles2D(TextureId texture, const Vertex2D* vertices, size_t count, RenderStats& stats) {
  GlDevice& d = *impl_;
  auto it = d.textures.find(texture);
  GLuint tex = it == d.textures.end() ? d.white : it->second.id;
  const bool coverage = it != d.textures.end() && it->second.coverage;
  glBindBuffer(GL_ARRAY_BUFFER, d.overlayVbo);
  // Replaces the whole buffer rather than part of it, so the driver can give out new storage while
  // earlier draws still read the old.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex2D)), vertices, GL_STREAM_DRAW);
  glUseProgram(d.overlay.id);
  glUniform2f(d.overlay.Loc("uScreen"), static_cast<float>(d.screenW), static_cast<float>(d.screenH));
  glUniform1i(d.overlay.Loc("uCoverage"), coverage ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex);
  // Set on every call, so a draw does not depend on what ran since BeginOverlays. The framebuffer
  // and viewport are still the ones bound there.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(d.overlayVao);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  ++stats.overlayDrawCalls;
  ++stats.drawCalls;
}

void GlRenderBackend::SetClipRect(const Rect* r) {
  if (!r) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  // Rounds outwards so that partly covered pixels stay visible: x 10.3 with width 5.2 ends at 15.5
  // and gives pixels 10 to 16, 6 wide. y is passed on unflipped, so it counts from the bottom as
  // GL does.
  int x0 = static_cast<int>(std::floor(r->x)), y0 = static_cast<int>(std::floor(r->y));
  int x1 = static_cast<int>(std::ceil(r->x + r->width)), y1 = static_cast<int>(std::ceil(r->y + r->height));
  // GL rejects a negative size and would keep the old rectangle; zero clips everything away.
  glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// Works only when the frame went through the final image; false before the first frame and when it
// was drawn straight into the window. The call waits for the GPU to finish the picture.
bool GlRenderBackend::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
  GlDevice& d = *impl_;
  if (!d.haveFrame || !d.final.fbo) return false;
  width = d.final.width;
  height = d.final.height;
  std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.final.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL's rows start at the bottom; images start at the top.
  rgba.resize(raw.size());
  size_t stride = static_cast<size_t>(width) * 4;
  // With 3 rows, row 0 of the image comes from row 2 of GL's.
  for (int y = 0; y < height; ++y)
    std::memcpy(rgba.data() + stride * static_cast<size_t>(y), raw.data() + stride * static_cast<size_t>(height - 1 - y), stride);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window shows no transparency
  return true;
}

// False until a view has been drawn, because the resolve target is first made then.
bool GlRenderBackend::SceneTargetSize(int& width, int& height) const {
  if (!impl_->sceneResolve.fbo) return false;
  width = impl_->sceneResolve.width;
  height = impl_->sceneResolve.height;
  return true;
}

}  // namespace nl
