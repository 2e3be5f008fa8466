-- One step of the Ardour session test, run by ardour7-lua (Ardour's headless Lua host) with the
-- "None (Dummy)" audio backend. TARNOVELL_STEP says which:
--   create  a session with a stereo track carrying the LV2 plug-in; its four values are set through
--           Ardour's own controls; the session is saved
--   reopen  the saved session, opened again in a new process, saved again
-- Both print what Ardour shows of the plug-in, one line each, for the test script to judge:
--   control LABEL toggled|continuous VALUE
--   preset "LABEL"
-- and "step done" last; a step that ends without it failed.
local uri = os.getenv ("TARNOVELL_URI")
local folder = os.getenv ("TARNOVELL_SESSION_DIR")
local step = os.getenv ("TARNOVELL_STEP")
local name = "tarnovell"

AudioEngine:set_backend ("None (Dummy)", "", "")
assert (AudioEngine:start (false) == 0, "the audio engine did not start")

local session
if step == "create" then
  session = create_session (folder, name, 48000)
else
  session = load_session (folder, name)
end
assert (session, "no session")

local insert
if step == "create" then
  local tracks = session:new_audio_track (2, 2, nil, 1, "Bass", ARDOUR.PresentationInfo.max_order,
                                          ARDOUR.TrackMode.Normal, true)
  local plugin = ARDOUR.LuaAPI.new_plugin (session, uri, ARDOUR.PluginType.LV2, "")
  assert (not plugin:isnil (), "Ardour cannot load " .. uri)
  assert (tracks:front ():add_processor_by_index (plugin, 0, nil, true) == 0, "the plug-in was not added")
  insert = plugin:to_insert ()
else
  for route in session:get_routes ():iter () do
    local processor = route:nth_plugin (0)
    if not processor:isnil () then insert = processor:to_insert () end
  end
  assert (insert, "the reopened session has no plug-in")
end

-- Ardour keeps an LV2 parameter (patch property) as a control of the plug-in property kind, the
-- one after plug-in port controls in its list of automation types, keyed by the property's number
-- in Ardour's own URI map, which Lua cannot read: the controls are found by trying the numbers.
local property_kind = ARDOUR.AutomationType.PluginAutomation + 1
local controls = {}
for id = 1, 20000 do
  local control = insert:to_automatable ():automation_control (Evoral.Parameter (property_kind, 0, id), false)
  if not control:isnil () then controls[control:desc ().label] = control end
end

-- Let the plug-in run, so that values set reach it and what it reports reaches Ardour.
local function run_a_while ()
  for _ = 1, 10 do ARDOUR.LuaAPI.usleep (50000) end
end

if step == "create" then
  local wanted = { Bottom = 0.7, Warm = 0.4, EnableBottom = 0, EnableWarm = 1 }
  for label, value in pairs (wanted) do
    assert (controls[label], "Ardour shows no control " .. label)
    controls[label]:set_value (value, PBD.GroupControlDisposition.NoGroup)
  end
end
run_a_while ()

for label, control in pairs (controls) do
  print (string.format ("control %s %s %.3f", label, control:desc ().toggled and "toggled" or "continuous",
                        control:get_value ()))
end
for preset in insert:plugin (0):get_info ():get_presets (false):iter () do
  print (string.format ('preset "%s"', preset.label))
end

assert (session:save_state ("", false, false, false, false, false) == 0, "the session was not saved")
close_session ()
print ("step done")
